/*
 * Keeps running counts in plain vectors and turns them into report rows in list order. The mode
 * set at construction decides what indexes files_: unique ids, fed by textHolds, or list
 * positions, fed by termFound. lineFound needs a tally made with lines, because lines_ stays empty
 * otherwise.
 */
#include "TermTally.h"

#include "TermSet.h"

#include <algorithm>

namespace engine {
TermTally::TermTally(const TermSet& terms, bool withLines)
    : terms_(terms),
      withLines_(withLines),
      files_(withLines ? terms.uniqueCount() : terms.size(), 0) {
    if (withLines) lines_.assign(terms.uniqueCount(), 0);
}

void TermTally::termFound(size_t term) {
    ++files_[term];
}

void TermTally::lineFound(size_t term) {
    ++lines_[terms_.uniqueId(term)];
}

void TermTally::textHolds(uint32_t id) {
    ++files_[id];
}

void TermTally::clear() {
    std::fill(files_.begin(), files_.end(), 0);
    std::fill(lines_.begin(), lines_.end(), 0);
}

TermReport TermTally::report() const {
    std::vector<TermReport::Row> rows(terms_.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].term = terms_.term(i);
        if (withLines_) {
            // Terms that compare equal read the same slot, so "Foo" and "foo" in a caseless list
            // both show the one count kept for their shared id.
            const uint32_t id = terms_.uniqueId(i);
            rows[i].files = files_[id];
            rows[i].lines = lines_[id];
        } else {
            rows[i].files = files_[i];
        }
    }
    return TermReport(std::move(rows), withLines_);
}

} // namespace engine
