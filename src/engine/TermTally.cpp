#include "TermTally.h"

#include "TermSet.h"

namespace engine {
namespace {

constexpr size_t kNoFile = SIZE_MAX;

} // namespace

TermTally::TermTally(const TermSet& terms, bool withLines)
    : terms_(terms),
      withLines_(withLines),
      files_(withLines ? terms.uniqueCount() : terms.size(), 0) {
    if (withLines) {
        lines_.assign(terms.uniqueCount(), 0);
        lastFile_.assign(terms.uniqueCount(), kNoFile);
    }
}

void TermTally::termFound(size_t term) {
    ++files_[term];
}

void TermTally::lineFound(size_t file, size_t term) {
    const uint32_t id = terms_.uniqueId(term);
    ++lines_[id];
    heldFound(file, id);
}

void TermTally::heldFound(size_t file, uint32_t id) {
    if (lastFile_[id] == file) return;
    lastFile_[id] = file;
    ++files_[id];
}

TermReport TermTally::report() const {
    std::vector<TermReport::Row> rows(terms_.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].term = terms_.term(i);
        if (withLines_) {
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
