#pragma once
#include "FileScanner.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decides which unique terms one text of a file holds: the whole-file test behind
// FileScanner::findTerms, for a file's bytes, its UTF-8 or UTF-16 text and every text of
// a document alike, and so what the term counts are fed. One is chosen per scanner by
// its term set's rule and asked once per text, never per match: literal terms count
// wherever they occur, so a fast scan that looks for each term once per file decides
// (PresenceFinder); whole words of literal terms are judged at each match by the
// characters beside it, with the rule that judges the line records (WholeWordFinder);
// where an occurrence depends on its line (patterns), or the matcher reports only part
// of it, the line scan decides (FileScanner::OnLines).
class TermFinder {
public:
    using Status = FileScanner::Status;

    virtual ~TermFinder() = default;
    // The unique terms `input` holds, ascending, in `found`; `prefilled` of its first
    // bytes are in the scanner's read buffer.
    virtual Status holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found,
                         const FileScanner::AbortCheck& abort, const ScanProgress& progress) = 0;
};

} // namespace engine
