#pragma once
#include "CaseKey.h"
#include "HeldTerms.h"
#include "LineOccurrences.h"
#include "TermSet.h"
#include "Utf8.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Searches one line for every term, in list order, and hands each occurrence's
// snippet to `emit(termIndex, std::string_view snippet)` (valid during the call); emit
// returns false to stop the scan. Only occurrences the term set's rule counts are
// reported. `only`, when given, lists (in list order) the terms
// the line holds at all; the others are not looked for. `known`, when given, holds
// every occurrence of those terms on the line, so that none is searched for.
//
// What is left of the line shrinks as occurrences are reported: after a hit, the
// search goes on 200 characters after the hit's first character, and the next term
// is searched only in what the earlier terms left. So a line yields at most one
// record per 200 characters, and a hit's snippet never reaches back before that point.
// A snippet is the 200 characters starting up to 100 before the hit, spaces trimmed.
// So a term can be on a line and yet get no record there; `held`, when given, gathers
// the terms the line holds, with a record or without. Terms that are patterns are
// found by `patterns`, which was given the line.
template <typename Text, typename Emit>
bool ScanLine(const Text& text, const TermSet& terms, Emit&& emit, const std::vector<uint32_t>* only = nullptr,
              const LineOccurrences* known = nullptr, HeldTerms* held = nullptr,
              PatternSet::Scanner* patterns = nullptr);

// Adds to `held` the unique ids of the terms (those of `only`, when given, as for
// ScanLine) the line holds an occurrence of that counts, record or not: all the
// whole-file test needs of a line.
template <typename Text>
void GatherHeld(const Text& text, const TermSet& terms, const std::vector<uint32_t>* only, const LineOccurrences* known,
                HeldTerms& held, PatternSet::Scanner* patterns = nullptr);

namespace line_scan_detail {

inline uint32_t UpperKeyIf(uint32_t value, bool caseless) {
    return caseless ? UpperKey(value) : value;
}

// The end of the occurrence of `term` at `pos`, or UINT64_MAX when none starts there.
template <typename Text>
uint64_t MatchEnd(const Text& text, uint64_t pos, const LineTerm& term, bool caseless) {
    const uint64_t n = text.size();
    for (uint32_t key : term.keys) {
        if (pos >= n) return UINT64_MAX;
        const uint8_t b = text.byte(pos);
        if (b < 0x80) {
            // An ASCII byte is its own character: no decoding.
            if (UpperKeyIf(b, caseless) != key) return UINT64_MAX;
            ++pos;
            continue;
        }
        const utf8::Char c = text.decode(pos);
        if (UpperKeyIf(c.value, caseless) != key) return UINT64_MAX;
        pos += c.length;
    }
    return pos;
}

template <typename Text>
bool MatchAt(const Text& text, uint64_t pos, const LineTerm& term, bool caseless) {
    return MatchEnd(text, pos, term, caseless) != UINT64_MAX;
}

// Byte offset of the first occurrence at or after `from` (a character start), or npos.
template <typename Text>
uint64_t FindFrom(const Text& text, const LineTerm& term, uint64_t from, bool caseless) {
    const uint64_t n = text.size();
    if constexpr (requires { text.data(); }) {
        if (term.plainBytes) {
            if (from >= n || term.bytes.size() > n - from) return UINT64_MAX;
            const void* hit = memmem(text.data() + from, n - from, term.bytes.data(), term.bytes.size());
            return hit ? uint64_t(static_cast<const uint8_t*>(hit) - text.data()) : UINT64_MAX;
        }
        if (term.firstBytes.count > 0) {
            // A caseless term in a long line: skip to candidates many bytes at a time.
            for (uint64_t i = from; i < n; ++i) {
                i += FindAnyOf(text.data() + i, size_t(n - i), term.firstBytes);
                if (i < n && text.isCharStart(i) && MatchAt(text, i, term, caseless)) return i;
            }
            return UINT64_MAX;
        }
    }
    if constexpr (requires(size_t a) { text.blockAt(0, a); }) {
        // A line read back from its file: skip to candidates a block at a time.
        for (uint64_t i = from; i < n;) {
            size_t available = 0;
            const uint8_t* p = text.blockAt(i, available);
            size_t k = 0;
            while (k < available && !term.firstByte[p[k]]) ++k;
            i += k;
            if (k == available) continue;
            if (text.isCharStart(i) && MatchAt(text, i, term, caseless)) return i;
            ++i;
        }
        return UINT64_MAX;
    }
    for (uint64_t i = from; i < n; ++i) {
        if (!term.firstByte[text.byte(i)]) continue;
        if (text.isCharStart(i) && MatchAt(text, i, term, caseless)) return i;
    }
    return UINT64_MAX;
}

template <typename Text>
uint64_t StepForward(const Text& text, uint64_t pos, int chars) {
    const uint64_t n = text.size();
    for (int k = 0; k < chars && pos < n; ++k) pos += text.byte(pos) < 0x80 ? 1 : text.decode(pos).length;
    return pos;
}

template <typename Text>
uint64_t StepBack(const Text& text, uint64_t pos, int chars, uint64_t floor) {
    for (int k = 0; k < chars && pos > floor; ++k) {
        --pos;
        while (pos > floor && (text.byte(pos) & 0xC0) == 0x80 && !text.isCharStart(pos)) --pos;
    }
    return pos;
}

// The bytes from..to without leading and trailing spaces; `scratch` holds them when
// the text is not in memory.
template <typename Text>
std::string_view Trimmed(const Text& text, uint64_t from, uint64_t to, std::string& scratch) {
    while (from < to && text.byte(from) == ' ') ++from;
    while (to > from && text.byte(to - 1) == ' ') --to;
    if constexpr (requires { text.data(); }) {
        return {reinterpret_cast<const char*>(text.data() + from), size_t(to - from)};
    } else {
        scratch.resize(size_t(to - from));
        for (uint64_t i = from; i < to; ++i) scratch[size_t(i - from)] = char(text.byte(i));
        return scratch;
    }
}

// The first occurrence of term `t` at or after `from` (a character start) that the term
// set's rule counts, or UINT64_MAX.
template <typename Text>
uint64_t FindCounted(const Text& text, const TermSet& terms, size_t t, uint64_t from, const LineOccurrences* known,
                     PatternSet::Scanner* patterns) {
    if (patterns) return patterns->firstCounted(terms.uniqueId(t), from, terms.rule());
    const bool caseless = !terms.caseSensitive();
    const LineTerm& term = terms.lineTerm(t);
    const auto findAny = [&](uint64_t at) {
        // A long term's matches were only prefixes: those it looks for itself.
        if (known && !terms.confirmsRest(ScanSpace::Raw, terms.uniqueId(t)))
            return known->firstFrom(terms.uniqueId(t), at);
        return FindFrom(text, term, at, caseless);
    };
    const MatchRule& rule = terms.rule();
    if (!rule.wholeWord()) return findAny(from);
    for (uint64_t pos = findAny(from); pos != UINT64_MAX; pos = findAny(StepForward(text, pos, 1)))
        if (rule.counts(text, pos, MatchEnd(text, pos, term, caseless))) return pos;
    return UINT64_MAX;
}

// Whether the line holds an occurrence of term `t` that the term set's rule counts.
template <typename Text>
bool HoldsCounted(const Text& text, const TermSet& terms, size_t t, const LineOccurrences* known,
                  PatternSet::Scanner* patterns) {
    if (patterns) return patterns->holdsCounted(terms.uniqueId(t), terms.rule());
    return FindCounted(text, terms, t, 0, known, patterns) != UINT64_MAX;
}

} // namespace line_scan_detail

template <typename Text, typename Emit>
bool ScanLine(const Text& text, const TermSet& terms, Emit&& emit, const std::vector<uint32_t>* only,
              const LineOccurrences* known, HeldTerms* held, PatternSet::Scanner* patterns) {
    using namespace line_scan_detail;
    uint64_t cut = 0;
    std::string scratch;
    const size_t count = only ? only->size() : terms.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t t = only ? (*only)[k] : k;
        const auto find = [&](uint64_t from) { return FindCounted(text, terms, t, from, known, patterns); };
        bool recorded = false;
        for (uint64_t pos = find(cut); pos != UINT64_MAX; pos = find(cut)) {
            const uint64_t leadStart = StepBack(text, pos, 100, cut);
            const uint64_t windowEnd = StepForward(text, leadStart, 200);
            if (!emit(t, Trimmed(text, leadStart, windowEnd, scratch))) return false;
            cut = StepForward(text, pos, 200);
            recorded = true;
        }
        if (!held || held->has(terms.uniqueId(t))) continue;
        // Without a record the term may still lie under an earlier hit's snippet.
        if (recorded || (cut > 0 && HoldsCounted(text, terms, t, known, patterns))) held->add(terms.uniqueId(t));
    }
    return true;
}

template <typename Text>
void GatherHeld(const Text& text, const TermSet& terms, const std::vector<uint32_t>* only, const LineOccurrences* known,
                HeldTerms& held, PatternSet::Scanner* patterns) {
    const size_t count = only ? only->size() : terms.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t t = only ? (*only)[k] : k;
        if (!held.has(terms.uniqueId(t)) && line_scan_detail::HoldsCounted(text, terms, t, known, patterns))
            held.add(terms.uniqueId(t));
    }
}

} // namespace engine
