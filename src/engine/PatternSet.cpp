/*
 * Compiles a list of regular expressions with Hyperscan and answers, line by line, where they
 * match. Construction checks each pattern alone, compiles them all into one database and settles
 * which can start only at a line's start; forms for a single pattern are compiled later, once,
 * under call_once, and shared by the scanners. A scanner is given a line by find(), which runs the
 * joint database at once, or by onLine(), which leaves each pattern's scan until it is asked
 * about. firstCounted() then narrows the possible starts from the known ends and tries them with
 * the anchored forms. Databases belong to the set and are freed with it, while scratch memory,
 * stamps and result buffers belong to one scanner, whose returned references hold only until its
 * next scan.
 */
#include "PatternSet.h"

#include "DetachedWork.h"
#include "LineText.h"
#include "SearchError.h"

#include <hs/hs.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

std::string Refusal(size_t line, std::string_view pattern, std::string_view reason) {
    return "terms line " + std::to_string(line) + ": `" + std::string(pattern) + "` \u2014 " + std::string(reason);
}

// Takes ownership of `error`: the text is copied out before the free, since the message lives
// inside the error object. A null error gives "unknown error".
std::string TakeMessage(hs_compile_error_t* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    hs_free_compile_error(error);
    return message;
}

// Calls `token(at, length, inClass)` for each piece of `pattern` in turn: an escape, a
// \Q...\E run, a class's POSIX name, or one byte.
template <typename Token>
void ForEachToken(std::string_view pattern, Token token) {
    // The tokens cover the pattern once, in order and without gaps, so joining them gives the
    // pattern back; WholeTextForm() relies on that. The "[" that opens a class is reported with
    // inClass false, the "]" that closes it with inClass true.
    bool inClass = false;
    for (size_t i = 0; i < pattern.size();) {
        size_t length = 1;
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size() && pattern[i + 1] == 'Q') {
            // An unclosed \Q quotes the rest of the pattern. In `\Qa|b\E` the run is one token of
            // 7 bytes, so its "|" is not taken for an alternative.
            const size_t end = pattern.find("\\E", i + 2);
            length = end == std::string_view::npos ? pattern.size() - i : end + 2 - i;
        } else if (c == '\\') {
            length = std::min<size_t>(2, pattern.size() - i);
        } else if (inClass && c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
            // In `[[:alpha:]]` the name `[:alpha:]` is one token of 9 bytes, so its "]" does not
            // close the class early; the last "]" does.
            const size_t end = pattern.find(":]", i + 2);
            if (end != std::string_view::npos) length = end + 2 - i;
        }
        token(i, length, inClass);
        if (length == 1 && c == ']' && inClass) {
            inClass = false;
        } else if (length == 1 && c == '[' && !inClass) {
            inClass = true;
            // A ']' right after the opening (or its '^') is a member, not the end.
            size_t member = i + 1;
            if (member < pattern.size() && pattern[member] == '^') token(member++, 1, true);
            if (member < pattern.size() && pattern[member] == ']') token(member++, 1, true);
            // Skips the members already reported above. For `[]a]` the length becomes 2, so the
            // loop goes on at "a" and the class ends at the second "]".
            length = member - i;
        }
        i += length;
    }
}

// Whether the pattern as a whole begins with a start anchor: no top-level alternative
// can start anywhere else.
bool AnchoredAtStart(std::string_view pattern) {
    // The anchor must be the first thing in the pattern: `(^a)` gives false although it can only
    // match at the start.
    if (!pattern.starts_with("^") && !pattern.starts_with("\\A")) return false;
    int depth = 0;
    bool alternative = false;
    ForEachToken(pattern, [&](size_t at, size_t length, bool inClass) {
        // Escapes and quoted runs are longer than one byte, so an escaped parenthesis or bar
        // changes neither the depth nor the result. `^(a|b)` has its bar at depth 1 and stays
        // anchored; `^a|b` has it at depth 0 and does not.
        if (inClass || length != 1) return;
        const char c = pattern[at];
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        alternative = alternative || (c == '|' && depth == 0);
    });
    return !alternative;
}

// Thrown to end a compile nobody waits for any more.
struct Abandoned {};

// A plain carrier without a destructor: whoever receives it must store or free the database.
struct Compiled {
    hs_database_t* database = nullptr;
    std::string message; // when refused
    int expression = -1; // the refused one, when named
};

// Compiles for scanning one block at a time; `ids[i]` is the number the match callbacks receive
// for expression i. A refusal is returned, not thrown, so each caller can decide whether it is an
// error or just a form to do without.
Compiled CompileAll(const std::vector<std::string>& expressions, const std::vector<unsigned>& ids, unsigned flags) {
    std::vector<const char*> pointers;
    for (const std::string& e : expressions) pointers.push_back(e.c_str());
    const std::vector<unsigned> allFlags(expressions.size(), flags);
    Compiled out;
    hs_compile_error_t* error = nullptr;
    if (hs_compile_multi(pointers.data(), allFlags.data(), ids.data(), unsigned(pointers.size()), HS_MODE_BLOCK,
                         nullptr, &out.database, &error) != HS_SUCCESS) {
        out.expression = error ? error->expression : -1;
        out.message = TakeMessage(error);
        out.database = nullptr;
    }
    return out;
}

// Whether `pattern` may hold a start anchor: any `^` or `\A` at all, so that one in a
// class or escaped is taken for one too, which costs a compile and changes nothing.
bool MayHoldStartAnchor(std::string_view pattern) {
    return pattern.find('^') != std::string_view::npos || pattern.find("\\A") != std::string_view::npos;
}

// What OnAnchoredEnd needs to turn offsets in the scanned part back into offsets on the line:
// scanning began at `base`, which may lie one character before `start`.
struct EndsOf {
    uint64_t base;
    uint64_t start; // where the pattern itself must start
    std::vector<uint64_t>* ends;
};

int OnEnd(unsigned id, unsigned long long, unsigned long long to, unsigned, void* context) {
    static_cast<std::vector<PatternEnd>*>(context)->push_back({id, to});
    // Zero lets the scan go on, here and in the other callbacks. Any other value would stop it
    // with a status that is not HS_SUCCESS, which the callers throw as a matcher failure.
    return 0;
}

// Matches come by where they end, so the first one reported need not start first: `abcd|bc` on
// "abcd" gives the start 1 at end 3, then the start 0 at end 4. Hence the minimum over all of
// them.
int OnLeftmostStart(unsigned, unsigned long long from, unsigned long long, unsigned, void* context) {
    uint64_t& first = *static_cast<uint64_t*>(context);
    first = std::min<uint64_t>(first, from);
    return 0;
}

struct MatchesOf {
    std::vector<uint64_t>* ends;
    uint64_t* leftmostStart; // the least start reported
};

int OnMatchOf(unsigned, unsigned long long from, unsigned long long to, unsigned, void* context) {
    MatchesOf& m = *static_cast<MatchesOf*>(context);
    m.ends->push_back(to);
    *m.leftmostStart = std::min<uint64_t>(*m.leftmostStart, from);
    return 0;
}

int OnAnchoredEnd(unsigned, unsigned long long, unsigned long long to, unsigned, void* context) {
    EndsOf& e = *static_cast<EndsOf*>(context);
    // `to` counts from `base`: with base 4 and to 3 the line offset is 7. Only ends beyond `start`
    // are kept, so a span is never empty.
    if (e.base + to > e.start) e.ends->push_back(e.base + to);
    return 0;
}

} // namespace

// The sets here pass multiLine as false, so `^` and `$` bind to the edges of the buffer handed to
// the scan; the anchored forms depend on that.
unsigned PatternSet::MatcherFlags(bool caseSensitive, bool multiLine) {
    // Classes such as \w and [[:alpha:]] mean the same with and without case, so both
    // modes read the pattern and the text as Unicode.
    return HS_FLAG_UTF8 | HS_FLAG_UCP | (caseSensitive ? 0u : unsigned(HS_FLAG_CASELESS)) |
           (multiLine ? unsigned(HS_FLAG_MULTILINE) : 0u);
}

std::string PlainPatternRefusal(std::string_view compilerMessage) {
    struct Plain {
        std::string_view starts;
        std::string_view says;
    };
    static constexpr Plain kPlain[] = {
        {"Missing close parenthesis", "missing close parenthesis"},
        {"Unmatched parentheses", "unmatched close parenthesis"},
        {"Unterminated character class", "unterminated character class"},
        {"Back-references are unsupported", "backreferences are not supported"},
        {"Zero-width assertions are not supported", "lookahead and lookbehind are not supported"},
        {"\\b unsupported", "\\b and \\B are not supported; search with whole words instead"},
        {"\\B unsupported", "\\b and \\B are not supported; search with whole words instead"},
        {"\\K at index", "\\K is not supported"},
        {"\\G at index", "\\G is not supported"},
        {"\\X unsupported", "\\X is not supported"},
        {"Atomic groups are unsupported", "atomic groups are not supported"},
        {"Expression is not valid UTF-8", "not valid UTF-8"},
        {"Pattern is too large", "too large for the matcher"},
        {"Pattern matches empty buffer", "it can match an empty text, so it would be found everywhere"},
    };
    // The first prefix that fits wins, so a longer prefix must stand before a shorter one that it
    // begins with.
    for (const Plain& p : kPlain)
        if (compilerMessage.starts_with(p.starts)) return std::string(p.says);
    // The rest as the compiler says it, in the sentence's case and without its full stop.
    std::string message(compilerMessage);
    if (!message.empty() && message.back() == '.') message.pop_back();
    // A capital followed by another capital is taken for an acronym and kept: "Invalid range."
    // becomes "invalid range", while a message beginning with "POSIX" keeps its case.
    if (message.size() > 1 && message[0] >= 'A' && message[0] <= 'Z' && !(message[1] >= 'A' && message[1] <= 'Z'))
        message[0] = char(message[0] + 32);
    return message;
}

PatternSet::PatternSet(std::vector<std::string> patterns, const std::vector<size_t>& lineNumbers, bool caseSensitive)
    : PatternSet(std::move(patterns), lineNumbers, caseSensitive, nullptr) {}

// `abandoned` is read only while compiling and not kept, so the finished set may outlive the flag.
PatternSet::PatternSet(std::vector<std::string> patterns, const std::vector<size_t>& lineNumbers, bool caseSensitive,
                       const std::atomic<bool>* abandoned)
    : patterns_(std::move(patterns)),
      lineNumbers_(lineNumbers),
      flags_(MatcherFlags(caseSensitive, false)) {
    try {
        compile(caseSensitive, lineNumbers, abandoned);
    } catch (...) {
        // A constructor that throws never reaches the destructor, so whatever was compiled so far
        // must be freed here.
        freeDatabases();
        throw;
    }
}

std::unique_ptr<PatternSet> PatternSet::Prepare(std::vector<std::string> patterns, std::vector<size_t> lineNumbers,
                                                bool caseSensitive, const std::function<bool()>& stop) {
    // Held by the work, which outlives this call when it is given up on.
    auto made = std::make_shared<std::unique_ptr<PatternSet>>();
    DetachedWork work([made, patterns = std::move(patterns), lineNumbers = std::move(lineNumbers),
                       caseSensitive](const std::atomic<bool>& abandoned) mutable {
        // Plain `new`, because the constructor that takes the flag is private and std::make_unique
        // could not call it.
        made->reset(new PatternSet(std::move(patterns), lineNumbers, caseSensitive, &abandoned));
    });
    if (!work.wait(stop)) return nullptr;
    return std::move(*made);
}

void PatternSet::compile(bool caseSensitive, const std::vector<size_t>& lineNumbers,
                         const std::atomic<bool>* abandoned) {
    const unsigned flags = MatcherFlags(caseSensitive, false);
    // Looked at only between compiler calls, so giving up waits for the call in progress to
    // finish.
    const auto goOn = [abandoned] {
        if (abandoned && *abandoned) throw Abandoned();
    };
    // Does not return, and the code after each call counts on it: `info` is read below only
    // because a failed check has thrown. A pattern without a line number is named by its list
    // position, counted from 1.
    const auto refuse = [&](size_t i, std::string_view reason) {
        const size_t line = i < lineNumbers.size() ? lineNumbers[i] : i + 1;
        throw SearchError(Refusal(line, patterns_[i], reason));
    };
    // Each pattern's syntax and widths first, so that a refusal names the first bad line
    // and says why in the pattern's own terms.
    widths_.resize(patterns_.size());
    for (size_t i = 0; i < patterns_.size(); ++i) {
        goOn();
        hs_expr_info_t* info = nullptr;
        hs_compile_error_t* error = nullptr;
        if (hs_expression_info(patterns_[i].c_str(), flags, &info, &error) != HS_SUCCESS)
            refuse(i, PlainPatternRefusal(TakeMessage(error)));
        widths_[i].min = info->min_width;
        widths_[i].max = info->max_width == UINT32_MAX ? UINT64_MAX : info->max_width;
        // The info block is the caller's to free, and this must happen before the next check,
        // which may throw.
        std::free(info);
        // Every accepted pattern therefore takes at least one byte, and firstCounted() can
        // subtract the least width from an end without falling below zero.
        if (widths_[i].min == 0) refuse(i, "it can match an empty text, so it would be found everywhere");
    }
    // An empty set keeps `ends_` and `anchored_` null; the scanner and freeDatabases() test for
    // that.
    if (patterns_.empty()) return;
    std::vector<unsigned> ids(patterns_.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = unsigned(i);
    Compiled ends = CompileAll(patterns_, ids, flags);
    if (!ends.database) {
        if (ends.expression >= 0) refuse(size_t(ends.expression), PlainPatternRefusal(ends.message));
        throw SearchError("cannot compile the search patterns: " + PlainPatternRefusal(ends.message));
    }
    // Stored before anything else can throw, so that the constructor's cleanup finds it.
    ends_ = ends.database;
    goOn();
    anchored_ = std::make_unique<Anchored[]>(patterns_.size());
    // Anchored after one character, a pattern's own start anchor would be embedded,
    // which the matcher refuses: such a pattern can only start where the line does.
    // Known before anything is searched, since it may refuse the pattern.
    for (size_t i = 0; i < patterns_.size(); ++i) {
        goOn();
        if (!MayHoldStartAnchor(patterns_[i])) continue;
        // For `a[^b]` the "^" is no anchor, this compiles and the form is kept. For `^abc` it
        // fails, and the pattern is marked as starting only at the line's start.
        const Compiled after = CompileAll({"^(?s:.)(?:" + patterns_[i] + ")"}, {0}, flags);
        anchored_[i].afterChar = after.database;
        if (after.database) continue;
        if (!AnchoredAtStart(patterns_[i]))
            refuse(i, "`^` and `\\A` are supported only at the start of the whole pattern");
        widths_[i].lineStartOnly = true;
    }
}

// Can fill in the entry although the method is const, since constness does not reach through the
// unique_ptr; call_once is what keeps threads apart. A failed compile returns normally from it, so
// it is not tried again.
const PatternSet::Anchored& PatternSet::anchored(uint32_t p) const {
    Anchored& a = anchored_[p];
    std::call_once(a.once, [&] {
        const Compiled first = CompileAll({"^(?:" + patterns_[p] + ")"}, {0}, flags_);
        a.atStart = first.database;
        if (!first.database) {
            const size_t line = p < lineNumbers_.size() ? lineNumbers_[p] : p + 1;
            a.refusal = Refusal(line, patterns_[p], PlainPatternRefusal(first.message));
        }
    });
    // Outside call_once, so that every caller gets the refusal, not just the thread that compiled.
    if (!a.atStart) throw SearchError(a.refusal);
    return a;
}

// Null is a remembered answer too: endsOf() then turns to plain(), and firstCounted() to trying
// the starts one by one.
const hs_database* PatternSet::leftmost(uint32_t p) const {
    Anchored& a = anchored_[p];
    std::call_once(a.leftmostOnce, [&] {
        if (!MayHoldStartAnchor(patterns_[p]))
            a.leftmost = CompileAll({patterns_[p]}, {0}, flags_ | HS_FLAG_SOM_LEFTMOST).database;
    });
    return a.leftmost;
}

const hs_database* PatternSet::plain(uint32_t p) const {
    Anchored& a = anchored_[p];
    std::call_once(a.plainOnce, [&] { a.plain = CompileAll({patterns_[p]}, {0}, flags_).database; });
    if (!a.plain) throw SearchError("cannot compile the search pattern `" + patterns_[p] + "`");
    return a.plain;
}

// Serves both the destructor and a construction that failed half-way, so `anchored_` may not exist
// yet and single forms may be null, which hs_free_database accepts.
void PatternSet::freeDatabases() {
    hs_free_database(ends_);
    for (size_t i = 0; anchored_ && i < patterns_.size(); ++i) {
        hs_free_database(anchored_[i].atStart);
        hs_free_database(anchored_[i].afterChar);
        hs_free_database(anchored_[i].leftmost);
        hs_free_database(anchored_[i].plain);
    }
}

std::string PatternSet::WholeTextForm(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    // Quoted runs arrive as one token and pass unchanged: `\Q\A\E\z` becomes `\Q\A\E$`.
    ForEachToken(pattern, [&](size_t at, size_t length, bool inClass) {
        const std::string_view token = pattern.substr(at, length);
        if (!inClass && token == "\\A")
            out += '^';
        else if (!inClass && (token == "\\z" || token == "\\Z"))
            out += '$';
        else
            out += token;
    });
    return out;
}

PatternSet::~PatternSet() {
    freeDatabases();
}

PatternSet::Scanner::Scanner(const PatternSet& set)
    : set_(set),
      fitted_(set.size(), 0),
      ends_(set.size()),
      leftmostStart_(set.size()),
      stamp_(set.size(), 0) {
    // Scratch for the joint database only; fit() enlarges it when a single pattern's form is first
    // used.
    if (set_.ends_ && hs_alloc_scratch(set_.ends_, &scratch_) != HS_SUCCESS) throw std::bad_alloc();
}

PatternSet::Scanner::~Scanner() {
    hs_free_scratch(scratch_);
}

const std::vector<PatternEnd>& PatternSet::Scanner::find(std::string_view line) {
    // Must come before `allFound_` is set, because onLine() clears it.
    onLine(line);
    allFound_ = true;
    found_.clear();
    if (set_.ends_ &&
        hs_scan(set_.ends_, line.data(), unsigned(line.size()), 0, scratch_, OnEnd, &found_) != HS_SUCCESS)
        throw SearchError("the pattern matcher failed on a line");
    // Sorting by pattern, then end, leaves each pattern's own list ascending, as firstCounted()
    // needs: (0,5), (1,3), (0,2) become 2, 5 for pattern 0 and 3 for pattern 1.
    std::sort(found_.begin(), found_.end());
    for (const PatternEnd& f : found_) {
        if (stamp_[f.pattern] != lineStamp_) {
            stamp_[f.pattern] = lineStamp_;
            ends_[f.pattern].clear();
            leftmostStart_[f.pattern] = UINT64_MAX;
        }
        ends_[f.pattern].push_back(f.end);
    }
    return found_;
}

void PatternSet::Scanner::onLine(std::string_view line) {
    line_ = line;
    // A new stamp makes all patterns' results stale at once, without clearing their lists. Stamps
    // start at 0 and the first line gets 1, so nothing counts as known before a line is given.
    ++lineStamp_;
    allFound_ = false;
}

const std::vector<uint64_t>& PatternSet::Scanner::endsOf(uint32_t p) {
    std::vector<uint64_t>& ends = ends_[p];
    if (stamp_[p] == lineStamp_) return ends;
    stamp_[p] = lineStamp_;
    ends.clear();
    leftmostStart_[p] = UINT64_MAX;
    // find() has already stamped the patterns that match, so one without the line's stamp has no
    // match and needs no scan.
    if (allFound_) return ends;
    const hs_database* leftmost = set_.leftmost(p);
    const hs_database* db = leftmost ? leftmost : set_.plain(p);
    fit(p, leftmost ? 4 : 8, db);
    MatchesOf matches{&ends, &leftmostStart_[p]};
    if (hs_scan(db, line_.data(), unsigned(line_.size()), 0, scratch_, OnMatchOf, &matches) != HS_SUCCESS)
        throw SearchError("the pattern matcher failed on a line");
    // Without the leftmost-start flag the matcher does not track starts and the callback's `from`
    // means nothing, so the value is marked unknown again.
    if (!leftmost) leftmostStart_[p] = UINT64_MAX;
    std::sort(ends.begin(), ends.end());
    return ends;
}

// The result stays valid until the next call. It has a buffer apart from endsOf()'s, whose list
// firstCounted() still holds while calling this.
const std::vector<uint64_t>& PatternSet::Scanner::endsFrom(uint32_t p, uint64_t start) {
    const Anchored& a = set_.anchored(p);
    fit(p, 1, a.atStart);
    if (a.afterChar) fit(p, 2, a.afterChar);
    startEnds_.clear();
    uint64_t base = start;
    hs_database* db = a.atStart;
    // For `[^x]b` on "éab", start is 2 and base first 1, the second byte of "é"; stepping back
    // over it gives 0. The form's leading character then takes "é", and the match ends at 4.
    if (start > 0 && a.afterChar) {
        // Right after one character rather than at `start` itself, so that the pattern's
        // start anchors still mean the line's start.
        base = start - 1;
        while (base > 0 && (uint8_t(line_[base]) & 0xC0) == 0x80 && start - base < 4) --base;
        db = a.afterChar;
    }
    EndsOf context{base, start, &startEnds_};
    if (hs_scan(db, line_.data() + base, unsigned(line_.size() - base), 0, scratch_, OnAnchoredEnd, &context) !=
        HS_SUCCESS)
        throw SearchError("the pattern matcher failed on a line");
    return startEnds_;
}

// One scratch serves all databases, growing as needed. The bits are 1 for atStart, 2 for
// afterChar, 4 for leftmost and 8 for plain; two forms sharing a bit would let a scan run with
// scratch not fitted to it.
void PatternSet::Scanner::fit(uint32_t p, uint8_t form, const hs_database* db) {
    if (fitted_[p] & form) return;
    if (hs_alloc_scratch(db, &scratch_) != HS_SUCCESS) throw std::bad_alloc();
    fitted_[p] |= form;
}

bool PatternSet::Scanner::holdsCounted(uint32_t p, const MatchRule& rule) {
    if (rule.wholeWord()) return firstCounted(p, 0, rule) != UINT64_MAX;
    return !endsOf(p).empty();
}

uint64_t PatternSet::Scanner::firstCounted(uint32_t p, uint64_t from, const MatchRule& rule) {
    const std::vector<uint64_t>& ends = endsOf(p);
    const Widths& w = set_.widths_[p];
    // Even the shortest match from `from` would end after the last known end, so there is none.
    if (ends.empty() || ends.back() < from + w.min) return UINT64_MAX;
    if (!rule.wholeWord()) {
        // Every occurrence counts: the leftmost start of the rest of the line is the one.
        // Without a start anchor the pattern reads the rest as it reads the whole line.
        if (from == 0 && leftmostStart_[p] != UINT64_MAX) return leftmostStart_[p];
        // Scanning only the rest of the line gives offsets relative to `from`, so it is added
        // back. When there is no such form, the search below does the work for this rule as well.
        if (const hs_database* db = set_.leftmost(p)) {
            fit(p, 4, db);
            uint64_t first = UINT64_MAX;
            if (hs_scan(db, line_.data() + from, unsigned(line_.size() - from), 0, scratch_, OnLeftmostStart, &first) !=
                HS_SUCCESS)
                throw SearchError("the pattern matcher failed on a line");
            return first == UINT64_MAX ? first : from + first;
        }
    }
    // No occurrence from `from` ends before the first end that far on, nor starts after
    // the last end less the shortest match.
    const uint64_t firstEnd = *std::lower_bound(ends.begin(), ends.end(), from + w.min);
    uint64_t start = from;
    // With widths 2 to 3 and ends 7 and 11, from 0: the first end is 7, so no start lies before 4,
    // and none after 11 - 2 = 9. Only 4 to 9 are tried.
    if (w.max != UINT64_MAX && firstEnd > w.max) start = std::max(start, firstEnd - w.max);
    const uint64_t last = ends.back() - w.min;
    // Past the line's start, `last + 1` keeps the loop from running. Otherwise endsFrom() would
    // scan from mid-line with the atStart form, and the pattern's `^` would wrongly match there.
    if (w.lineStartOnly) start = start == 0 ? 0 : last + 1;
    const SpanText text(reinterpret_cast<const uint8_t*>(line_.data()), line_.size());
    while (start <= last && !text.isCharStart(start)) ++start;
    for (; start <= last; start += text.decode(start).length) {
        // One start can have several ends: `abc?` on "abc" ends at 2 and at 3, and the rule may
        // turn down the first yet count the second.
        for (uint64_t e : endsFrom(p, start))
            if (rule.counts(text, start, e)) return start;
        if (w.lineStartOnly) break;
    }
    return UINT64_MAX;
}

} // namespace engine
