#pragma once
#include <array>
#include <cstdint>
#include <memory>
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
    std::string bytes;               // the term as typed
    std::vector<uint32_t> keys;      // its characters as comparison keys
    std::array<bool, 256> firstByte{}; // bytes that can start a match in the text
    bool plainBytes = false;         // a byte search finds exactly its matches
};

// The search terms compiled once per run and shared read-only by every scanning
// thread: the term list in order, what each term writes in a found line, and the
// multi-literal databases that find which terms a file holds and which lines do.
class TermSet {
public:
    TermSet(std::vector<std::string> terms, bool caseSensitive);
    ~TermSet();
    TermSet(const TermSet&) = delete;
    TermSet& operator=(const TermSet&) = delete;

    size_t size() const { return terms_.size(); }
    bool caseSensitive() const { return caseSensitive_; }
    const std::string& term(size_t i) const { return terms_[i]; }
    // The term as a found line writes it: upper-cased when the search is caseless.
    const std::string& foundForm(size_t i) const { return foundForms_[i]; }
    // Terms that compare equal share one id, so a file is searched for each only once.
    uint32_t uniqueId(size_t i) const { return uniqueOf_[i]; }
    // The list positions of the terms that share a unique id, in list order.
    const std::vector<uint32_t>& termsOfUnique(uint32_t id) const { return termsOfUnique_[id]; }
    size_t uniqueCount() const { return uniqueCount_; }
    // How many bytes a match of unique term `id` spans in the raw space (its found
    // form: a caseless list scans raw only when every upper-cased term is ASCII).
    size_t rawLength(uint32_t id) const { return rawLengths_[id]; }
    const LineTerm& lineTerm(size_t i) const { return lineTerms_[i]; }

    // The space the fast scans start in. In the raw space of a caseless search, a few
    // non-ASCII characters upper-case to ASCII letters (dotless i, long s); pattern ids
    // from uniqueCount() on flag them, and their files are searched again keyed.
    ScanSpace preferredSpace() const { return preferred_; }
    bool isRescueId(unsigned id) const { return id >= uniqueCount_; }

    // Stream databases: presence reports each unique id once per file; lines reports
    // every match, for finding the lines that hold one. Each is compiled on its first
    // call, which is safe from any thread; a term the matcher refuses throws there.
    const hs_database* presenceDatabase(ScanSpace space) const;
    const hs_database* linesDatabase(ScanSpace space) const;

    // Re-encodes text into the keyed space. Stops before a character that may be cut
    // off by the end of the buffer unless `atEnd`; returns the bytes consumed.
    size_t ToKeyed(const uint8_t* data, size_t size, bool atEnd, std::string& out) const;

private:
    struct Databases;
    std::vector<std::string> terms_;
    std::vector<std::string> foundForms_;
    std::vector<uint32_t> uniqueOf_;
    std::vector<std::vector<uint32_t>> termsOfUnique_;
    std::vector<size_t> rawLengths_;
    size_t uniqueCount_ = 0;
    bool caseSensitive_;
    ScanSpace preferred_ = ScanSpace::Raw;
    std::vector<LineTerm> lineTerms_;
    std::unique_ptr<Databases> dbs_;
};

} // namespace engine
