#pragma once
#include "TermFinder.h"

#include <string>

namespace engine {

class ScanStreams;

// What literal terms a text holds, by the single-match presence databases: each term is
// reported once per file and counts at once (a long one once the rest of it is
// confirmed after its prefix), and the scan ends as soon as every term is found.
class PresenceFinder final : public TermFinder {
public:
    // `buffer` and `keyed` are the scanner's read buffer and converted text; `readSize`
    // is what one read fills at most.
    PresenceFinder(const TermSet& terms, ScanStreams& streams, std::vector<uint8_t>& buffer, size_t readSize,
                   std::string& keyed);

    Status holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found, const FileScanner::AbortCheck& abort,
                 const ScanProgress& progress) override;

private:
    // `fold`: the text with the characters that upper-case to ASCII letters folded into them.
    Status scan(ScanInput& input, size_t prefilled, ScanSpace space, bool fold, std::vector<uint32_t>& found,
                bool& rescue, const FileScanner::AbortCheck& abort, const ScanProgress& progress);

    const TermSet& terms_;
    ScanStreams& streams_;
    std::vector<uint8_t>& buffer_;
    size_t readSize_;
    std::string& keyed_;
    // Marks per unique id, kept from file to file and cleared by what was found, so that
    // a long term list costs a small file no pass over all its terms.
    std::vector<uint8_t> present_;
};

} // namespace engine
