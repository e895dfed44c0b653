#pragma once
#include "TermReport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class TermSet;

// Counts what each line of the term list was found in, as the results file keeps it:
// fed by the results writer, in the order of the results and only for what reached the
// file, so the counts are the same whatever the number of threads and always agree
// with the results. Used by one thread at a time (whichever reports to the writer).
class TermTally {
public:
    // `terms` must outlive the tally.
    TermTally(const TermSet& terms, bool withLines);

    // A file's entry for list line `term` went out.
    void termFound(size_t term);
    // A line record of list line `term` went out.
    void lineFound(size_t term);
    // A text with found lines (a file, or a text inside one with an entry of its own)
    // holds unique term `id`, with records or without: a term under an earlier hit's
    // snippet has none there. Told once per text and term.
    void textHolds(uint32_t id);

    // Forgets every count: nothing was found.
    void clear();

    TermReport report() const;

private:
    const TermSet& terms_;
    bool withLines_;
    // Without found text, per list line: every line that holds a term gets its entry.
    // With it, per unique term: a record is filed under one of the lines that compare
    // equal (repeats, case variants), yet the file holds the term for all of them.
    std::vector<int64_t> files_;
    std::vector<int64_t> lines_; // per unique term
};

} // namespace engine
