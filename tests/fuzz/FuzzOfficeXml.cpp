// Any bytes as one XML part of an office document, spreadsheet, slide show or book:
// the first byte picks the kind of part.
#include "engine/readers/FlowRules.h"
#include "engine/readers/FlowText.h"
#include "engine/readers/SharedStrings.h"
#include "engine/readers/SheetText.h"
#include "engine/readers/StringSource.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    if (size == 0) return 0;
    const std::string part(reinterpret_cast<const char*>(data) + 1, size - 1);
    StringSource in(part);
    char buf[1000];
    uint64_t out = 0;
    const auto drain = [&](TextSource& text) {
        while (const size_t got = text.read(buf, sizeof buf)) out += got;
    };
    switch (data[0] % 6) {
    case 0: {
        FlowText t(in, FlowRules::Word());
        drain(t);
        break;
    }
    case 1: {
        FlowText t(in, FlowRules::Slides());
        drain(t);
        break;
    }
    case 2: {
        FlowText t(in, FlowRules::OpenDocument());
        drain(t);
        break;
    }
    case 3: {
        FlowText t(in, FlowRules::Xhtml());
        drain(t);
        break;
    }
    case 4: {
        SharedStrings shared;
        shared.load(in, 1 << 20);
        break;
    }
    default: {
        SharedStrings shared;
        StringSource strings("<sst><si><t>shared</t></si></sst>");
        shared.load(strings, 1 << 20);
        SheetText t(in, shared);
        drain(t);
        break;
    }
    }
    // No entity or repeat count may blow a part up far beyond its own size.
    if (out > 300 * size + 4096) std::abort();
    return 0;
}
