#pragma once
#include "ByteSearch.h"
#include "DatabaseBuild.h"
#include "MatchRule.h"
#include "PatternSet.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct hs_database;

namespace engine {

// The text a fast scan runs over. Raw: the file's own bytes, terms matched exactly or
// with ASCII-only caseless matching. Keyed: the file re-encoded character by character
// into comparison keys (upper case when caseless, invalid bytes escaped into a form no
// valid text takes), matched exactly; it serves terms that the raw form cannot.
enum class ScanSpace { Raw, Keyed };

// One term as the line scan needs it.
struct LineTerm {
    std::string_view bytes;         // the term as typed, held by its term set
    std::span<const uint32_t> keys; // its characters as comparison keys, held by its term set
    std::bitset<256> firstByte;     // bytes that can start a match in the text
    ByteSet firstBytes;             // the same listed, when they are few
    bool plainBytes = false;        // a byte search finds exactly its matches
};

// The search terms compiled once per run and shared read-only by every scanning
// thread: the term list in order, what each term writes in a found line, and the
// multi-literal databases that find which terms a file holds and which lines do.
class TermSet {
public:
    // Asked now and then while a long list is prepared; true gives up.
    using StopCheck = std::function<bool()>;

    // A term longer than the limits' prefix is found by its prefix, and every match of
    // that is confirmed against the whole term.
    // `rule` decides which occurrences count.
    TermSet(std::vector<std::string> terms, bool caseSensitive, MatcherLimits limits = {},
            MatchRule rule = MatchRule());
    // The same, giving up (nullptr) as soon as `stop` says so. `lineNumbers` (each
    // term's line in the terms text) name a pattern the matcher refuses.
    static std::unique_ptr<TermSet> Prepare(std::vector<std::string> terms, bool caseSensitive, const StopCheck& stop,
                                            MatcherLimits limits = {}, MatchRule rule = MatchRule(),
                                            const std::vector<size_t>& lineNumbers = {});
    // Roughly the most memory preparing the terms of a terms text takes at once: the
    // list, the term set and the matcher's compiler at work on one chunk; for patterns
    // (`rule`), the compiler at work on the whole list and its databases.
    static uint64_t PeakMemory(std::string_view termsText, MatcherLimits limits = {}, MatchRule rule = MatchRule());

    ~TermSet();
    TermSet(const TermSet&) = delete;
    TermSet& operator=(const TermSet&) = delete;

    size_t size() const { return terms_.size(); }
    bool caseSensitive() const { return caseSensitive_; }
    const MatchRule& rule() const { return rule_; }
    // The terms as patterns, by unique id, when the rule says they are; else null.
    const PatternSet* patternSet() const { return patternSet_.get(); }
    const std::string& term(size_t i) const { return terms_[i]; }
    // The term as a found line writes it: upper-cased when the search is caseless,
    // unless it is a pattern (`\d` is not `\D`).
    const std::string& foundForm(size_t i) const { return caseSensitive_ ? terms_[i] : foundForms_[i]; }
    // Terms that compare equal share one id, so a file is searched for each only once.
    uint32_t uniqueId(size_t i) const { return uniqueOf_[i]; }
    // The list positions of the terms that share a unique id, in list order.
    std::span<const uint32_t> termsOfUnique(uint32_t id) const {
        return {uniqueTerms_.data() + uniqueStart_[id], uniqueStart_[id + 1] - uniqueStart_[id]};
    }
    size_t uniqueCount() const { return uniqueStart_.size() - 1; }
    // How many bytes a match of unique term `id` spans in the raw space (its found
    // form: a caseless list scans raw only when every upper-cased term is ASCII).
    size_t rawLength(uint32_t id) const { return foundForm(uniqueTerms_[uniqueStart_[id]]).size(); }
    // How many bytes a whole match of unique term `id` spans in the text of `space`.
    size_t matchLength(ScanSpace space, uint32_t id) const {
        return space == ScanSpace::Raw ? rawLength(id) : (*patterns(space).list)[id].bytes.size();
    }
    const LineTerm& lineTerm(size_t i) const { return lineTerms_[i]; }

    // The space the fast scans start in. In the raw space of a caseless search, a few
    // non-ASCII characters upper-case to ASCII letters (dotless i, long s); pattern ids
    // from uniqueCount() on flag them, and their files are searched again with them folded.
    ScanSpace preferredSpace() const { return preferred_; }
    bool isRescueId(unsigned id) const { return id >= uniqueCount(); }

    // Whether the matcher reports only a prefix of unique term `id` in `space`, so that
    // a match counts only where the rest of pattern(space, id) follows it.
    bool confirmsRest(ScanSpace space, uint32_t id) const {
        const LazyPatterns& p = patterns(space);
        return p.anyLong && id < uniqueCount() && (*p.list)[id].bytes.size() > limits_.prefix;
    }
    // The whole term as the matcher sees it in `space` (once a database of that space
    // was asked for), and the length of the prefix the matcher knows.
    const std::string& pattern(ScanSpace space, uint32_t id) const { return (*patterns(space).list)[id].bytes; }
    size_t matcherPrefix() const { return limits_.prefix; }

    // Stream databases: presence reports each unique id once per file (the prefix of a
    // long term at each match); lines reports every match, for finding the lines that
    // hold one. Every pattern is in one of the databases. They are built on first use,
    // which is safe from any thread and gives up (nullptr) when `stop` says so; a term
    // the matcher refuses throws there.
    const std::vector<const hs_database*>* presenceDatabases(ScanSpace space, const StopCheck& stop = {}) const;
    const std::vector<const hs_database*>* linesDatabases(ScanSpace space, const StopCheck& stop = {}) const;

    // Re-encodes text into the keyed space. Stops before a character that may be cut
    // off by the end of the buffer unless `atEnd`; returns the bytes consumed.
    size_t ToKeyed(const uint8_t* data, size_t size, bool atEnd, std::string& out) const;

private:
    TermSet(bool caseSensitive, MatcherLimits limits, MatchRule rule);
    bool prepare(std::vector<std::string> terms, const StopCheck& stop, const std::vector<size_t>& lineNumbers);
    // The matcher's patterns of a space, made on first use: the keyed ones of a list
    // that scans raw are needed only for the rare file that holds a rescue character.
    struct LazyPatterns {
        std::once_flag once;
        std::shared_ptr<const std::vector<MatcherPattern>> list;
        bool anyLong = false; // a pattern longer than the matcher's prefix
    };
    const LazyPatterns& patterns(ScanSpace space) const;
    std::shared_ptr<const std::vector<MatcherPattern>> makePatterns(ScanSpace space) const;
    void prepareDatabases();
    // A term for a refusal: its first 40 characters.
    std::string describe(unsigned id) const;

    std::vector<std::string> terms_;
    std::vector<std::string> foundForms_; // caseless searches only
    std::vector<uint32_t> uniqueOf_;
    std::vector<uint32_t> uniqueStart_{0}; // termsOfUnique(id) is uniqueTerms_[start[id], start[id + 1])
    std::vector<uint32_t> uniqueTerms_;
    bool caseSensitive_;
    MatcherLimits limits_;
    MatchRule rule_;
    ScanSpace preferred_ = ScanSpace::Raw;
    std::vector<LineTerm> lineTerms_;
    std::vector<uint32_t> keyPool_;    // every term's keys, one after the other
    mutable LazyPatterns patterns_[2]; // per space
    std::unique_ptr<DatabaseBuild> presence_[2];
    std::unique_ptr<DatabaseBuild> lines_[2];
    std::unique_ptr<PatternSet> patternSet_;
};

} // namespace engine
