#pragma once
#include "FileScanner.h"
#include "ScanInput.h"
#include "TermSet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

// The unique terms a text holds, by `scan(prefilled, fold, rescue)`: a scan that marks in
// `marks` and lists in `found` each term it finds, and sets `rescue` when it meets a
// character that upper-cases to an ASCII letter. The raw space of a caseless list misses
// those characters: a file found to hold one is scanned again with them folded into
// their letters (`fold`), and a text read once is scanned folded from the start.
// Leaves `marks` clear for the next text and `found` ascending.
template <typename Scan>
FileScanner::Status ScanWithRescue(const TermSet& terms, ScanInput& input, size_t prefilled,
                                   std::vector<uint8_t>& marks, std::vector<uint32_t>& found, Scan&& scan) {
    using Status = FileScanner::Status;
    const bool mayRescue = terms.preferredSpace() == ScanSpace::Raw && !terms.caseSensitive();
    bool rescue = false;
    Status status = scan(prefilled, mayRescue && !input.seekable(), rescue);
    if (status == Status::Done && rescue && input.seekable()) {
        for (uint32_t id : found) marks[id] = 0;
        found.clear();
        input.restart();
        status = scan(0, true, rescue);
    }
    for (uint32_t id : found) marks[id] = 0;
    std::sort(found.begin(), found.end());
    return status;
}

} // namespace engine
