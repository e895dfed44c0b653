#include "SearchInTurn.h"

#include <algorithm>
#include <memory>

namespace cli {
namespace {

using engine::SearchOutcome;
using engine::SearchResult;
using engine::TermReport;

// The outcome of two searches in turn: the first of these that either had.
SearchOutcome Joined(SearchOutcome a, SearchOutcome b) {
    for (const SearchOutcome o : {SearchOutcome::NoTerms, SearchOutcome::Aborted, SearchOutcome::Cancelled,
                                  SearchOutcome::Found, SearchOutcome::NothingFound})
        if (a == o || b == o) return o;
    return SearchOutcome::NoFiles;
}

// Each line of one term list, counted over both reports; either may be missing (a
// search that ended before its terms were ready).
std::shared_ptr<const TermReport> Summed(const std::shared_ptr<const TermReport>& a,
                                         const std::shared_ptr<const TermReport>& b) {
    if (!a || !b) return a ? a : b;
    std::vector<TermReport::Row> rows = a->rows();
    for (size_t i = 0; i < std::min(rows.size(), b->rows().size()); ++i) {
        rows[i].files += b->rows()[i].files;
        rows[i].lines += b->rows()[i].lines;
    }
    return std::make_shared<const TermReport>(std::move(rows), a->withLines());
}

void Add(SearchResult& sum, SearchResult&& next) {
    sum.outcome = Joined(sum.outcome, next.outcome);
    sum.addCounts(next);
    for (size_t i = 0; i < sum.skipped.byReason.size(); ++i) sum.skipped.byReason[i] += next.skipped.byReason[i];
    if (!sum.resultsError) sum.resultsError = std::move(next.resultsError);
    sum.termReport = Summed(sum.termReport, next.termReport);
}

// After this search nothing more is searched.
bool EndsTheWhole(const SearchResult& result) {
    return result.resultsError || result.outcome == SearchOutcome::NoTerms ||
           result.outcome == SearchOutcome::Cancelled || result.outcome == SearchOutcome::Aborted;
}

} // namespace

SearchResult SearchInTurn(engine::SearchEngine& searchEngine, engine::SearchOptions options,
                          const std::vector<SearchTarget>& targets, const engine::CancelGate& gate) {
    SearchResult sum;
    for (size_t i = 0; i < targets.size(); ++i) {
        options.folder = targets[i].folder;
        options.onlyFile = targets[i].onlyFile;
        SearchResult next = searchEngine.run(options);
        if (i == 0)
            sum = std::move(next);
        else
            Add(sum, std::move(next));
        if (EndsTheWhole(sum)) break;
        if (gate.stopRequested() && i + 1 < targets.size()) {
            sum.outcome = SearchOutcome::Cancelled;
            break;
        }
    }
    return sum;
}

} // namespace cli
