#include "TermSet.h"

#include "CaseKey.h"
#include "Utf8.h"

#include <hs/hs.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace engine {
namespace {

// How many terms are prepared between two looks at the stop check.
constexpr size_t kStopCheckEvery = 4096;

void AppendEscapedByte(std::string& out, uint8_t b) {
    // Lone surrogates never occur in valid text, so an escaped byte can only ever
    // match an escaped byte, and every keyed character starts on a lead byte.
    const uint32_t cp = 0xDC00u + b;
    // The three-byte UTF-8 form written out by hand: byte 0xFF becomes U+DCFF, stored as ED B3 BF.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
}

// The sequence length a lead byte promises. Bytes that cannot start a longer valid sequence
// (ASCII, continuation bytes, C0, C1, F5 and up) give 1, so ToKeyed never holds them back.
uint32_t ExpectedLength(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The end of the run of ASCII bytes at `p`, looked at eight bytes at a time.
const uint8_t* AsciiRunEnd(const uint8_t* p, const uint8_t* end) {
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    while (end - p >= 8) {
        uint64_t word;
        // Copying into a word avoids an unaligned read. The mask is the same for every byte, so
        // byte order does not matter; the exact end within a mixed word is left to the byte loop
        // below.
        std::memcpy(&word, p, 8);
        if (word & kHighBits) break;
        p += 8;
    }
    while (p < end && *p < 0x80) ++p;
    return p;
}

} // namespace

TermSet::TermSet(bool caseSensitive, MatcherLimits limits, MatchRule rule)
    : caseSensitive_(caseSensitive),
      limits_(limits),
      rule_(rule) {
    limits_.prefix = std::max<size_t>(limits_.prefix, 1);
}

TermSet::TermSet(std::vector<std::string> terms, bool caseSensitive, MatcherLimits limits, MatchRule rule)
    : TermSet(caseSensitive, limits, rule) {
    prepare(std::move(terms), {}, {});
}

std::unique_ptr<TermSet> TermSet::Prepare(std::vector<std::string> terms, bool caseSensitive, const StopCheck& stop,
                                          MatcherLimits limits, MatchRule rule,
                                          const std::vector<size_t>& lineNumbers) {
    std::unique_ptr<TermSet> set(new TermSet(caseSensitive, limits, rule));
    if (!set->prepare(std::move(terms), stop, lineNumbers)) return nullptr;
    return set;
}

TermSet::~TermSet() = default;

uint64_t TermSet::PeakMemory(std::string_view termsText, MatcherLimits limits) {
    // Measured with bench/term-memory: the list and the set hold a few hundred bytes
    // per term and several copies of its bytes (found form, keys, patterns); the
    // compiler needs a few kilobytes per pattern of the chunk it compiles.
    constexpr uint64_t kPerTerm = 400, kPerByte = 8, kPerCompiledPattern = 3000;
    // Starts at 1 for a last line without a line end; a CR before an LF is not counted, so CRLF
    // adds one. "a<CR><LF>b" gives 2 lines and 4 bytes: 800 + 32 + 6000 = 6832 bytes, if a
    // database may hold two patterns. Blank lines count too, which errs on the high side.
    uint64_t lines = 1;
    for (size_t i = 0; i < termsText.size(); ++i) {
        const bool crBeforeLf = termsText[i] == '\r' && i + 1 < termsText.size() && termsText[i + 1] == '\n';
        lines += (termsText[i] == '\n' || termsText[i] == '\r') && !crBeforeLf;
    }
    return lines * kPerTerm + termsText.size() * kPerByte +
           std::min<uint64_t>(lines, limits.patternsPerDatabase) * kPerCompiledPattern;
}

bool TermSet::prepare(std::vector<std::string> terms, const StopCheck& stop, const std::vector<size_t>& lineNumbers) {
    terms_ = std::move(terms);
    const bool caseless = !caseSensitive_;
    const bool patterns = rule_.patterns();
    size_t bytes = 0;
    if (caseless) foundForms_.reserve(terms_.size());
    for (size_t i = 0; i < terms_.size(); ++i) {
        if (i % kStopCheckEvery == 0 && stop && stop()) return false;
        if (caseless) foundForms_.push_back(patterns ? terms_[i] : UpperCaseText(terms_[i]));
        bytes += terms_[i].size();
    }
    // A term has no more characters than bytes: the pool never moves, and the terms'
    // key spans stay where they point.
    keyPool_.reserve(bytes);
    uniqueOf_.reserve(terms_.size());
    lineTerms_.reserve(terms_.size());
    // Equal found forms share an id: a table of term positions, open addressing.
    size_t slots = 2;
    while (slots < terms_.size() * 2) slots *= 2;
    std::vector<uint32_t> table(slots, UINT32_MAX);
    const std::hash<std::string_view> hash;
    std::vector<uint32_t> firstOfUnique; // per unique id, its first term
    bool rawPossible = true;
    for (size_t i = 0; i < terms_.size(); ++i) {
        if (i % kStopCheckEvery == 0 && stop && stop()) return false;
        const std::string& term = terms_[i];
        const std::string& key = foundForm(i);
        size_t slot = hash(key) & (slots - 1);
        while (table[slot] != UINT32_MAX && foundForm(firstOfUnique[table[slot]]) != key)
            slot = (slot + 1) & (slots - 1);
        if (table[slot] == UINT32_MAX) {
            table[slot] = uint32_t(firstOfUnique.size());
            firstOfUnique.push_back(uint32_t(i));
        }
        uniqueOf_.push_back(table[slot]);

        const bool valid = utf8::IsValid(term);
        const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return uint8_t(c) < 0x80; });
        if (caseSensitive_ ? !valid : !ascii) rawPossible = false;

        LineTerm& lt = lineTerms_.emplace_back();
        lt.bytes = term;
        const std::vector<uint32_t> keys = KeyChars(term, caseless);
        lt.keys = {keyPool_.data() + keyPool_.size(), keys.size()};
        keyPool_.insert(keyPool_.end(), keys.begin(), keys.end());
        lt.plainBytes = caseSensitive_ && valid;
        const uint32_t k0 = keys.front();
        if (k0 & utf8::kInvalidByteFlag) {
            lt.firstByte[k0 & 0xFF] = true;
        } else if (caseless) {
            for (uint32_t cp : CodePointsWithUpperKey(k0)) {
                std::string enc;
                utf8::AppendCodePoint(enc, cp);
                lt.firstByte[uint8_t(enc[0])] = true;
            }
        } else {
            lt.firstByte[uint8_t(term[0])] = true;
        }
        if (lt.firstByte.count() <= lt.firstBytes.bytes.size()) {
            for (unsigned b = 0; b < 256; ++b)
                if (lt.firstByte[b]) lt.firstBytes.bytes[lt.firstBytes.count++] = uint8_t(b);
        }
    }
    table = {};
    // Terms grouped by unique id, in list order within each group.
    const size_t unique = firstOfUnique.size();
    uniqueStart_.assign(unique + 1, 0);
    for (uint32_t id : uniqueOf_) ++uniqueStart_[id + 1];
    for (size_t id = 0; id < unique; ++id) uniqueStart_[id + 1] += uniqueStart_[id];
    uniqueTerms_.resize(terms_.size());
    std::vector<uint32_t> fill(uniqueStart_.begin(), uniqueStart_.end() - 1);
    for (uint32_t t = 0; t < uniqueOf_.size(); ++t) uniqueTerms_[fill[uniqueOf_[t]]++] = t;
    // A pattern reads the file's own text: the matcher folds its case.
    preferred_ = rawPossible || patterns ? ScanSpace::Raw : ScanSpace::Keyed;
    if (stop && stop()) return false;
    if (patterns) {
        std::vector<std::string> list;
        std::vector<size_t> lines;
        for (uint32_t first : firstOfUnique) {
            list.push_back(terms_[first]);
            lines.push_back(first < lineNumbers.size() ? lineNumbers[first] : first + 1);
        }
        patternSet_ = std::make_unique<PatternSet>(std::move(list), lines, caseSensitive_);
    }
    prepareDatabases();
    return true;
}

const TermSet::LazyPatterns& TermSet::patterns(ScanSpace space) const {
    LazyPatterns& lazy = patterns_[int(space)];
    std::call_once(lazy.once, [&] {
        lazy.list = makePatterns(space);
        lazy.anyLong = !rule_.patterns() &&
                       std::any_of(lazy.list->begin(), lazy.list->end(),
                                   [this](const MatcherPattern& p) { return p.bytes.size() > limits_.prefix; });
    });
    return lazy;
}

std::shared_ptr<const std::vector<MatcherPattern>> TermSet::makePatterns(ScanSpace space) const {
    const bool caseless = !caseSensitive_;
    const size_t unique = uniqueCount();
    auto list = std::make_shared<std::vector<MatcherPattern>>();
    if (space == ScanSpace::Keyed) {
        list->reserve(unique);
        for (uint32_t id = 0; id < unique; ++id) {
            const std::string& key = foundForm(uniqueTerms_[uniqueStart_[id]]);
            std::string enc;
            ToKeyed(reinterpret_cast<const uint8_t*>(key.data()), key.size(), true, enc);
            list->push_back({std::move(enc), 0u, id});
        }
        return list;
    }
    list->reserve(unique);
    if (rule_.patterns()) {
        const unsigned flags = PatternSet::MatcherFlags(caseSensitive_, true);
        for (uint32_t id = 0; id < unique; ++id)
            list->push_back({PatternSet::WholeTextForm(patternSet_->pattern(id)), flags, id, false});
        return list;
    }
    for (uint32_t id = 0; id < unique; ++id)
        list->push_back({foundForm(uniqueTerms_[uniqueStart_[id]]), caseless ? unsigned(HS_FLAG_CASELESS) : 0u, id});
    if (caseless) {
        // Every non-ASCII character whose upper case is an ASCII letter.
        unsigned rescueId = unsigned(unique);
        for (uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
            for (uint32_t cp : CodePointsWithUpperKey(letter)) {
                if (cp < 0x80) continue;
                std::string enc;
                utf8::AppendCodePoint(enc, cp);
                list->push_back({std::move(enc), 0u, rescueId++});
            }
        }
    }
    return list;
}

void TermSet::prepareDatabases() {
    // The callbacks capture this, so the set must stay at its address for as long as a build may
    // call them.
    const DatabaseBuild::Describe name = [this](unsigned id) { return describe(id); };
    for (const ScanSpace space : {ScanSpace::Raw, ScanSpace::Keyed}) {
        const DatabaseBuild::Patterns list = [this, space] { return patterns(space).list; };
        presence_[int(space)] = std::make_unique<DatabaseBuild>(list, true, limits_, name);
        lines_[int(space)] = std::make_unique<DatabaseBuild>(list, false, limits_, name);
    }
}

std::string TermSet::describe(unsigned id) const {
    if (id >= uniqueCount()) return "(a character that upper-cases to a letter)";
    const std::string& term = terms_[uniqueTerms_[uniqueStart_[id]]];
    // Cuts after 40 whole characters, not bytes, so that a multi-byte character is never split.
    size_t end = 0;
    for (int chars = 0; chars < 40 && end < term.size(); ++chars)
        end += utf8::Decode(reinterpret_cast<const uint8_t*>(term.data()) + end,
                            reinterpret_cast<const uint8_t*>(term.data()) + term.size())
                   .length;
    return "\"" + term.substr(0, end) + (end < term.size() ? "...\"" : "\"");
}

const std::vector<const hs_database*>* TermSet::presenceDatabases(ScanSpace space, const StopCheck& stop) const {
    return presence_[int(space)]->wait(stop);
}

const std::vector<const hs_database*>* TermSet::linesDatabases(ScanSpace space, const StopCheck& stop) const {
    return lines_[int(space)]->wait(stop);
}

size_t TermSet::ToKeyed(const uint8_t* data, size_t size, bool atEnd, std::string& out) const {
    const bool caseless = !caseSensitive_;
    size_t limit = size;
    if (!atEnd) {
        // Hold back a sequence the buffer may have cut; the next buffer completes it.
        for (size_t back = 1; back <= 3 && back <= size; ++back) {
            const uint8_t b = data[size - back];
            if ((b & 0xC0) == 0x80) continue;
            // For a buffer ending in E2 82, the lead is 2 bytes back and promises 3, so both bytes
            // are held back. A sequence that is already whole stays in.
            if (ExpectedLength(b) > back) limit = size - back;
            break;
        }
    }
    const uint8_t* p = data;
    const uint8_t* end = data + limit;
    // Only a guess at the size: an escaped byte grows from one to three, and the string can still
    // grow further.
    out.reserve(out.size() + limit + limit / 8);
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            // Most text is runs of ASCII: each run is copied in one step, not byte by byte.
            const uint8_t* runEnd = AsciiRunEnd(p, end);
            const size_t at = out.size();
            out.resize(at + size_t(runEnd - p));
            char* o = out.data() + at;
            if (caseless) {
                for (; p < runEnd; ++p) *o++ = char(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
            } else {
                std::memcpy(o, p, size_t(runEnd - p));
                p = runEnd;
            }
            continue;
        }
        const utf8::Char c = utf8::Decode(p, data + size);
        if (c.value & utf8::kInvalidByteFlag) {
            AppendEscapedByte(out, b);
        } else if (caseless) {
            utf8::AppendCodePoint(out, UpperKey(c.value));
        } else {
            out.append(reinterpret_cast<const char*>(p), c.length);
        }
        p += c.length;
    }
    // The number of input bytes used up, which is less than size when a cut sequence was held
    // back; the caller has to supply the rest again with the next buffer.
    return size_t(p - data);
}

} // namespace engine
