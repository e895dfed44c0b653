#pragma once
#include "HeldTerms.h"
#include "LineOccurrences.h"
#include "TermSet.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The line scan's working lists, kept from file to file: most files are small, and
// allocating these anew for each one showed in profiles.
struct LineMatches {
    std::vector<size_t> hits;
    std::vector<uint64_t> hitLines;
    std::vector<size_t> hitLineMatch; // per hit line, where its first match ends in the text
    std::vector<std::pair<size_t, unsigned>> matches;
    std::vector<uint64_t> matchLines;
    std::vector<uint64_t> skipUntil; // per database
    // The terms found on the current line so far; all of them when unknown.
    std::vector<uint8_t> linePresent;
    std::vector<uint32_t> lineIds;   // the ids flagged in linePresent
    std::vector<uint32_t> lineTerms; // their terms, in list order
    LineOccurrences lineKnown;       // where they start on the line, in the raw space
    bool lineAll = false;            // unknown: the line is searched for every term
    HeldTerms held;                  // by the file, as far as its lines were scanned

    // Past the matches a buffer remembers: its hit lines are searched for every term.
    bool bufferAll = false;
    size_t nextMatch = 0; // the first match not yet taken in by a line

    // Which lines of the scanned text the hits and matches lie on, its first line
    // being `firstLine`; `prevCR`: whether the text before ended in a CR.
    void mapToLines(const uint8_t* text, size_t textSize, uint64_t firstLine, bool& prevCR);
    // Takes in the terms matched on line `lineIndex` of this buffer, which starts at
    // text offset `lineStart`; `base` is the buffer's.
    void collectTerms(const TermSet& terms, ScanSpace space, uint64_t lineIndex, uint64_t lineStart, uint64_t base);
};

} // namespace engine
