#pragma once
#include "Utf8.h"

#include <cstdint>

namespace engine {

// A word character: a Unicode letter, mark, decimal digit or connector punctuation.
// A byte that is not UTF-8 is none.
bool IsWordChar(uint32_t value);

// Whether an occurrence the matcher found counts, given where it lies in its text. Every
// scan that decides what a file or a line holds asks this one rule, so the whole-file
// test, the line records and the term counts cannot disagree. Literal terms count
// wherever they occur; with whole words, only where neither the character just before
// nor the one just after is a word character (the start and end of a line count as
// none, and a line's ends are never word characters). Terms that are patterns match
// within a line, where their occurrences start is found on the line.
class MatchRule {
public:
    explicit MatchRule(bool wholeWord = false, bool patterns = false) : wholeWord_(wholeWord), patterns_(patterns) {}

    bool wholeWord() const { return wholeWord_; }
    bool patterns() const { return patterns_; }
    // Whether what a file holds must be decided on its lines: the fast scan that looks
    // at each term once per file would stop at an occurrence that does not count, and
    // never see a later one that does; and a pattern's match across a line end is none.
    bool decidesOnLines() const { return wholeWord_ || patterns_; }

    // Whether the occurrence at bytes [start, end) of `text` (a line or a whole text)
    // counts.
    template <typename Text>
    bool counts(const Text& text, uint64_t start, uint64_t end) const {
        if (!wholeWord_) return true;
        return !WordCharBefore(text, start) && !(end < text.size() && IsWordChar(text.decode(end).value));
    }

private:
    template <typename Text>
    static bool WordCharBefore(const Text& text, uint64_t pos) {
        if (pos == 0) return false;
        // The character that ends right at `pos`, if a valid one does: a lead byte at
        // most three bytes back whose sequence reaches exactly to `pos`.
        for (uint64_t back = 1; back <= 4 && back <= pos; ++back) {
            const uint8_t b = text.byte(pos - back);
            if ((b & 0xC0) == 0x80 && back < 4) continue;
            const utf8::Char c = text.decode(pos - back);
            return c.length == back && IsWordChar(c.value);
        }
        return false;
    }

    bool wholeWord_;
    bool patterns_;
};

} // namespace engine
