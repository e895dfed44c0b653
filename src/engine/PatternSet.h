#pragma once
#include "MatchRule.h"

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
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
        // The first start at or after `from` (a character start) of an occurrence of
        // pattern `p` on the line last given to find() that `rule` counts, or UINT64_MAX.
        uint64_t firstCounted(uint32_t p, uint64_t from, const MatchRule& rule);

    private:
        // The ends of the matches of `p` that start exactly at `start`, in order.
        const std::vector<uint64_t>& endsFrom(uint32_t p, uint64_t start);

        const PatternSet& set_;
        hs_scratch* scratch_ = nullptr;
        std::string_view line_;
        std::vector<PatternEnd> found_;
        std::vector<uint64_t> startEnds_;
    };

private:
    struct Widths {
        uint64_t min = 0;
        uint64_t max = 0;           // UINT64_MAX: unbounded
        bool lineStartOnly = false; // can only start where the line does
    };
    // `abandoned` (may be null) ends the compiling early, by an exception of its own.
    PatternSet(std::vector<std::string> patterns, const std::vector<size_t>& lineNumbers, bool caseSensitive,
               const std::atomic<bool>* abandoned);
    void compile(bool caseSensitive, const std::vector<size_t>& lineNumbers, const std::atomic<bool>* abandoned);

    std::vector<std::string> patterns_;
    std::vector<Widths> widths_;
    hs_database* ends_ = nullptr;      // the patterns as typed
    hs_database* atStart_ = nullptr;   // each anchored at the start of the text
    hs_database* afterChar_ = nullptr; // each anchored right after the text's first character
};

// Why the matcher refuses `pattern`, said plainly, from the compiler's own message.
std::string PlainPatternRefusal(std::string_view compilerMessage);

} // namespace engine
