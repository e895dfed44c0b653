// Any bytes as a web page, parsed by libxml2's HTML parser: with its own charset or as
// UTF-8 (the first byte picks), with entities, scripts, tables and broken markup. The
// text never grows far beyond the page, and an early end says why.
#include "engine/readers/HtmlText.h"
#include "engine/readers/StringSource.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    if (size == 0) return 0;
    using Dialect = XmlReader::Dialect;
    auto page = std::make_unique<StringSource>(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    HtmlText text(std::move(page), data[0] % 2 ? Dialect::HtmlUtf8 : Dialect::Html);
    char buf[1000];
    uint64_t out = 0;
    while (const size_t got = text.read(buf, sizeof buf)) out += got;
    if (!text.failure().empty() && text.failureCause() == Cause::Cancelled) std::abort();
    // An entity or a charset turns a byte into at most a few: more is a fault.
    if (out > 8 * size + 4096) std::abort();
    return 0;
}
