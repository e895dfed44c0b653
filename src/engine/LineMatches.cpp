#include "LineMatches.h"

#include "LineEnds.h"

#include <algorithm>

namespace engine {

void LineMatches::collectTerms(const TermSet& terms, ScanSpace space, uint64_t lineIndex, uint64_t lineStart,
                               uint64_t base) {
    if (bufferAll) lineAll = true;
    for (; nextMatch < matches.size() && matchLines[nextMatch] <= lineIndex; ++nextMatch) {
        const unsigned id = matches[nextMatch].second;
        if (terms.isRescueId(id)) {
            lineAll = true; // a character that upper-cases to ASCII: only a full look knows
            continue;
        }
        if (!linePresent[id]) {
            linePresent[id] = 1;
            lineIds.push_back(id);
        }
        // A long term's prefix is no occurrence yet, and a pattern's length is not known:
        // the line scan looks for them.
        if (space != ScanSpace::Raw || terms.confirmsRest(space, id) || terms.patternSet()) continue;
        const uint64_t matchStart = base + matches[nextMatch].first + 1 - terms.rawLength(id);
        if (matchStart >= lineStart) lineKnown.add(id, matchStart - lineStart);
    }
}

void LineMatches::mapToLines(const uint8_t* text, size_t textSize, uint64_t firstLine, bool& prevCR) {
    hitLines.clear();
    hitLineMatch.clear();
    matchLines.clear();
    nextMatch = 0;
    if (bufferAll) matches.clear();
    if (!std::is_sorted(matches.begin(), matches.end()))
        std::stable_sort(matches.begin(), matches.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    uint64_t li = firstLine;
    size_t pos = 0;
    size_t m = 0;
    for (size_t h : hits) {
        // The matches before this hit lie on lines already found.
        for (; m < matches.size() && matches[m].first < h; ++m) {
            li += CountLineEnds(text + pos, matches[m].first - pos, prevCR);
            pos = matches[m].first;
            matchLines.push_back(li);
        }
        li += CountLineEnds(text + pos, h - pos, prevCR);
        pos = h;
        if (hitLines.empty() || hitLines.back() != li) {
            hitLines.push_back(li);
            hitLineMatch.push_back(h);
        }
    }
    for (; m < matches.size(); ++m) {
        li += CountLineEnds(text + pos, matches[m].first - pos, prevCR);
        pos = matches[m].first;
        matchLines.push_back(li);
    }
    // Only whether the text ended in a CR carries over; the rest is not needed.
    if (textSize > pos) prevCR = text[textSize - 1] == '\r';
}

} // namespace engine
