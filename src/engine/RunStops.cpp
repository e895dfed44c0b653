#include "RunStops.h"

#include "ScanPool.h"
#include "SearchSink.h"
#include "TreeCount.h"

namespace engine {

RunStops::RunStops(CancelGate& cancel, TreeCount& count) : cancel_(cancel), count_(count) {}

void RunStops::watch(const SearchSink* results, ScanPool* pool) {
    results_ = results;
    pool_ = pool;
}

bool RunStops::cancelAsked() {
    // The count is asked again once the gate sees the click: a click made just after
    // the first look, while the count still runs, is the count's too.
    return count_.cutByCancel() || cancel_.check([this] { return count_.cutByCancel(); });
}

bool RunStops::cancelled() {
    if (stopped_) return true;
    // Nothing found after a failed write could be kept: the search ends there.
    // (The terms are prepared before there is a writer.)
    if (!(results_ && results_->failed()) && !cancelAsked()) return false;
    halt();
    return true;
}

void RunStops::halt() {
    stopped_ = true;
    if (pool_) pool_->stop();
}

void RunStops::abort() {
    aborted_ = true;
    halt();
}

void RunStops::stepDone() {
    pendingAfterLastStep_ = cancel_.pending();
}

SearchOutcome RunStops::outcome(bool found) const {
    if (aborted_) return SearchOutcome::Aborted;
    if (stopped_ || cancel_.confirmed() || cancel_.pending()) return SearchOutcome::Cancelled;
    return found ? SearchOutcome::Found : SearchOutcome::NothingFound;
}

} // namespace engine
