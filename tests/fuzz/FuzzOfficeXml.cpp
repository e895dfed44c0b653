// Any bytes as one XML part of an office document, spreadsheet, slide show or book:
// the first byte picks the kind of part. Text comes from libxml2's push parser in
// pieces (text runs of any size, text boxes, AlternateContent, entity loops).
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
    // A text that ends early always says why, and its kind is one a reader makes.
    const auto drain = [&](TextSource& text) {
        while (const size_t got = text.read(buf, sizeof buf)) out += got;
        if (!text.failure().empty() && text.failureCause() == Cause::Cancelled) std::abort();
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
        Trouble why;
        if (!shared.load(in, 1 << 20, why) && why.detail.empty()) std::abort();
        break;
    }
    default: {
        SharedStrings shared;
        StringSource strings("<sst><si><t>shared</t></si></sst>");
        Trouble why;
        if (!shared.load(strings, 1 << 20, why)) std::abort();
        SheetText t(in, shared);
        drain(t);
        break;
    }
    }
    // No entity or repeat count may blow a part up far beyond its own size.
    if (out > 300 * size + 4096) std::abort();
    return 0;
}
