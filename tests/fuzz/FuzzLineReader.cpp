// Line ends: the splitter the term list uses and the counters the scanner uses must
// agree on every input, wherever a buffer is cut.
#include "engine/LineEnds.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = engine::SplitLines(text);
    for (std::string_view line : lines)
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
    const bool openLast = size > 0 && data[size - 1] != '\r' && data[size - 1] != '\n';
    const size_t cut = size ? data[0] % (size + 1) : 0;
    bool prevCR = false;
    const uint64_t ends =
        engine::CountLineEnds(data, cut, prevCR) + engine::CountLineEnds(data + cut, size - cut, prevCR);
    if (ends + (openLast ? 1 : 0) != lines.size()) std::abort();
    const size_t first = engine::FindLineEnd(data, size);
    if (first != std::min(text.find_first_of("\r\n"), size)) std::abort();
    const std::vector<size_t> starts = engine::LineStarts(data, size);
    if (starts.size() != lines.size()) std::abort();
    for (size_t i = 0; i < lines.size(); ++i)
        if (starts[i] != size_t(lines[i].data() - text.data())) std::abort();
    return 0;
}
