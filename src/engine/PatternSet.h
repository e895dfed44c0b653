#pragma once
#include "MatchRule.h"

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct hs_database;
struct hs_scratch;

namespace engine {

// Where a match of a pattern ends on a line: the pattern's list position and the byte
// after the match.
struct PatternEnd {
    uint32_t pattern;
    uint64_t end;
    auto operator<=>(const PatternEnd&) const = default;
};

// Search terms that are regular expressions in the matcher's syntax, compiled once
// for a run and shared read-only by every scanning thread; each thread finds through
// a Scanner of its own. Patterns match within a line: a line is scanned on its own,
// so `^` and `$` are its start and end. A pattern the matcher cannot compile, and one
// that can match an empty text, are refused when the set is made, by a SearchError
// naming the terms line.
//
// The matcher finds where matches end; where an occurrence starts is found by trying
// the pattern anchored at each start in turn, so an occurrence is any span the pattern
// matches exactly, and the first one from a point is the leftmost start that has one.
// Where the matcher can report the leftmost start of a pattern's matches, one scan finds
// it instead. These forms are compiled one pattern at a time, when that pattern is first
// asked about: most searches ask about few of the patterns, or none.
class PatternSet {
public:
    // `lineNumbers[i]` is the terms text's line that pattern i came from. Caseless
    // patterns fold case by Unicode's simple case folding, character by character.
    PatternSet(std::vector<std::string> patterns, const std::vector<size_t>& lineNumbers, bool caseSensitive);
    // The same on a thread of its own, giving up (nullptr) as soon as `stop` says so: the
    // matcher's compiler cannot be interrupted, and takes seconds for a few Unicode
    // classes. Refusals are thrown here, on the waiting thread.
    static std::unique_ptr<PatternSet> Prepare(std::vector<std::string> patterns, std::vector<size_t> lineNumbers,
                                               bool caseSensitive, const std::function<bool()>& stop);
    ~PatternSet();
    PatternSet(const PatternSet&) = delete;
    PatternSet& operator=(const PatternSet&) = delete;

    // The matcher's flags for the patterns of a set: scanning a whole text for the lines
    // that may hold an occurrence, `^` and `$` match at every line feed.
    static unsigned MatcherFlags(bool caseSensitive, bool multiLine);
    // A pattern as a scan of a whole text reads it, finding the lines that may hold an
    // occurrence: its text anchors (`\A`, `\z`, `\Z`) made line anchors, which is what
    // they mean on a line scanned alone.
    static std::string WholeTextForm(std::string_view pattern);

    size_t size() const { return patterns_.size(); }
    // The pattern as typed: a found line writes it so (upper-casing would change it).
    const std::string& pattern(size_t i) const { return patterns_[i]; }

    // A thread's working memory for scanning; made from its set, used with that set only.
    class Scanner {
    public:
        explicit Scanner(const PatternSet& set);
        ~Scanner();
        Scanner(const Scanner&) = delete;
        Scanner& operator=(const Scanner&) = delete;

        // Where matches end on `line` (its line end left off), by pattern then end;
        // the line must stay alive while firstCounted() is asked about it.
        const std::vector<PatternEnd>& find(std::string_view line);
        // The line the next questions are about, as find() gives it, but each pattern's
        // matches found when it is first asked about: cheaper when few of the patterns
        // are asked, as on a line the whole text's scan named them for.
        void onLine(std::string_view line);
        // The first start at or after `from` (a character start) of an occurrence of
        // pattern `p` on the line last given to find() that `rule` counts, or UINT64_MAX.
        uint64_t firstCounted(uint32_t p, uint64_t from, const MatchRule& rule);
        // Whether the line last given to find() holds an occurrence of `p` that `rule`
        // counts: with every occurrence counting, its matches say so without a start.
        bool holdsCounted(uint32_t p, const MatchRule& rule);

    private:
        // The ends of the matches of `p` on the line, in order.
        const std::vector<uint64_t>& endsOf(uint32_t p);
        // The ends of the matches of `p` that start exactly at `start`, in order.
        const std::vector<uint64_t>& endsFrom(uint32_t p, uint64_t start);
        // Makes the scratch fit `db`, one of pattern `p`'s forms (`form`: a bit of its own).
        void fit(uint32_t p, uint8_t form, const hs_database* db);

        const PatternSet& set_;
        hs_scratch* scratch_ = nullptr;
        std::vector<uint8_t> fitted_; // per pattern: the forms the scratch fits, a bit each
        std::string_view line_;
        std::vector<PatternEnd> found_;
        std::vector<uint64_t> startEnds_;
        // Per pattern, on the line when its stamp is the line's: the ends of its matches,
        // and their leftmost start when the matcher reported starts (else UINT64_MAX).
        std::vector<std::vector<uint64_t>> ends_;
        std::vector<uint64_t> leftmostStart_;
        std::vector<uint64_t> stamp_;
        uint64_t lineStamp_ = 0;
        bool allFound_ = false; // every pattern's ends were found at once: the others have none
    };

private:
    struct Widths {
        uint64_t min = 0;
        uint64_t max = 0;           // UINT64_MAX: unbounded
        bool lineStartOnly = false; // can only start where the line does
    };
    // One pattern's own databases. Anchored where its occurrence is to start: at the
    // start of the text, and, for a pattern that may hold a start anchor of its own,
    // right after the text's first character (so that the anchor still means the line's
    // start). A pattern without one reads the same wherever its text begins, and needs
    // only the first.
    struct Anchored {
        std::once_flag once;
        hs_database* atStart = nullptr;
        hs_database* afterChar = nullptr;
        std::string refusal; // why the first could not be compiled
        // Unanchored, reporting the leftmost start of each match: the first start from a
        // point in one scan. None for a pattern that may hold a start anchor, or one the
        // matcher cannot report starts of (it refuses many Unicode classes so).
        std::once_flag leftmostOnce;
        hs_database* leftmost = nullptr;
        // Unanchored, for where its matches end, when there is no leftmost-start form.
        std::once_flag plainOnce;
        hs_database* plain = nullptr;
    };
    // `abandoned` (may be null) ends the compiling early, by an exception of its own.
    PatternSet(std::vector<std::string> patterns, const std::vector<size_t>& lineNumbers, bool caseSensitive,
               const std::atomic<bool>* abandoned);
    void compile(bool caseSensitive, const std::vector<size_t>& lineNumbers, const std::atomic<bool>* abandoned);
    // Pattern `p`'s anchored forms, compiled on first use; a scanning thread waits for
    // another that compiles them.
    const Anchored& anchored(uint32_t p) const;
    // Pattern `p`'s leftmost-start form, compiled on first use, or null.
    const hs_database* leftmost(uint32_t p) const;
    // Pattern `p` alone, compiled on first use.
    const hs_database* plain(uint32_t p) const;
    void freeDatabases();

    std::vector<std::string> patterns_;
    std::vector<size_t> lineNumbers_;
    unsigned flags_ = 0;
    std::vector<Widths> widths_;
    hs_database* ends_ = nullptr; // the patterns as typed
    std::unique_ptr<Anchored[]> anchored_;
};

// Why the matcher refuses `pattern`, said plainly, from the compiler's own message.
std::string PlainPatternRefusal(std::string_view compilerMessage);

} // namespace engine
