#pragma once
#include "SearchEngine.h"

namespace engine {

class ScanPool;
class SearchSink;
class TreeCount;

// Where a run stops and why: the cancel points every part of a run asks, and the
// outcome they leave. Belongs to the search's own thread, except cancelAsked().
class RunStops {
public:
    RunStops(CancelGate& cancel, TreeCount& count);

    // What a stop has to look at and halt once the run writes: a failed write stops it
    // too, and the scanners stop with it.
    void watch(const SearchSink* results, ScanPool* pool);

    // A cancel point of the search: asks when a cancel is pending, unless the count
    // takes it; true when the search must stop. Any thread.
    bool cancelAsked();
    // A cancel point: asks when a cancel is pending, or sees a failed write; true when
    // the search must stop, which it then does.
    bool cancelled();
    // Stops the scanners and the walk: the search ends where it is.
    void halt();
    // Halts as a click pending at a folder does, with no cancel point between the two.
    void abort();
    bool stopped() const { return stopped_; }

    // The writer finished a step: a click pending now met no cancel point on the way to
    // the next one.
    void stepDone();
    bool pendingSinceLastStep() const { return pendingAfterLastStep_; }

    // How a run that went to its end ended, `found` anything or not.
    SearchOutcome outcome(bool found) const;

private:
    CancelGate& cancel_;
    TreeCount& count_;
    const SearchSink* results_ = nullptr;
    ScanPool* pool_ = nullptr;
    bool stopped_ = false;
    bool aborted_ = false;
    // Whether a cancel was pending when the writer finished its last step.
    bool pendingAfterLastStep_ = false;
};

} // namespace engine
