#pragma once
#include "LineEnds.h"
#include "LineKeeper.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Where the walk over a file's lines is: the current line's index and start, and
// whether the byte before it was a CR (then an LF there ends no line of its own).
struct LineCursor {
    uint64_t index = 0; // line ends seen before the current line
    uint64_t start = 0; // file offset where the current line starts
    bool prevCR = false;
    bool hit = false; // the current line holds a hit and goes on past the buffer

    // Counts the lines of bytes[from, region) without reporting any; the current line
    // is then the one the buffer ends in. Its start follows the last line-end byte,
    // which may be the LF of a CR LF whose CR ended the previous buffer.
    void countRest(const uint8_t* bytes, size_t from, size_t region, uint64_t base) {
        index += CountLineEnds(bytes + from, region - from, prevCR);
        size_t k = region;
        while (k > from && bytes[k - 1] != '\r' && bytes[k - 1] != '\n') --k;
        if (k > from) start = base + k;
    }
    // Jumps to line `line`, whose lines before were counted already: it starts after
    // the last line end before byte `at` on it. Returns that start in the buffer.
    size_t jumpTo(const uint8_t* bytes, size_t from, size_t at, uint64_t line, uint64_t base) {
        size_t k = at;
        while (k > from && bytes[k - 1] != '\r' && bytes[k - 1] != '\n') --k;
        index = line;
        prevCR = bytes[k - 1] == '\r';
        start = base + k;
        return k;
    }
    // Where the current line, from `from` on, ends in the buffer: `region` when it
    // goes on past it.
    size_t endOf(const uint8_t* bytes, size_t from, size_t region, uint64_t base) {
        size_t j = from;
        if (j < region) {
            // The LF of a CR LF whose CR ended the previous line.
            if (prevCR && bytes[j] == '\n') start = base + ++j;
            prevCR = false;
            j += FindLineEnd(bytes + j, region - j);
        }
        return j;
    }
    // Moves past the line end at `end`; returns where the next line starts in the buffer.
    size_t next(const uint8_t* bytes, size_t end, uint64_t base) {
        ++index;
        prevCR = bytes[end] == '\r';
        start = base + end + 1;
        return end + 1;
    }
    // The current line in the buffer, or null when it began in an earlier one.
    const uint8_t* inBuffer(const uint8_t* bytes, uint64_t base) const {
        return start >= base ? bytes + (start - base) : nullptr;
    }
    // Keeps what of the current line this buffer holds, for a text that is read once:
    // the line that runs on into the next buffer may turn out to hold a term there.
    void keepTail(LineKeeper& kept, const uint8_t* bytes, size_t region, uint64_t base) const {
        if (start < base) {
            kept.append(bytes, region);
            return;
        }
        kept.restart();
        const size_t from = size_t(start - base);
        kept.append(bytes + from, region - from);
    }
};

} // namespace engine
