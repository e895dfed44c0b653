#pragma once
#include "CancelGate.h"
#include "FolderListing.h"
#include "ProgressCounters.h"
#include "WalkHandOver.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The totals of a search with subfolders: every file of the tree and its bytes, counted
// into the progress counters for the progress display. Counted first, on the search's
// own thread, or alongside the search, on a thread of its own that hands the folders it
// walks over to the search, so that the tree is walked once. Either way a cancel made
// while the count runs cuts it short, and the search with it, without a question.
class TreeCount {
public:
    // The files of a listed folder that the search reads.
    using Searched = std::function<std::vector<FileEntry>(const FolderListing&)>;

    // `listed`, when set, is told of each folder listed, before it is counted.
    using Listed = std::function<void(const std::string& folder)>;
    TreeCount(ProgressCounters& progress, CancelGate& cancel, Listed listed = {});

    // Counts the tree below `folder` on this thread; false when a cancel cut it short.
    bool count(const std::string& folder);
    // Starts counting on a thread of its own, handing over each folder it lists with
    // the files `searched` keeps, within `limits`.
    void startAlongside(const std::string& folder, HandOverLimits limits, Searched searched);
    // The folders handed over by the count alongside; null without one.
    WalkHandOver* handOver() const { return handOver_.get(); }
    // Whether a cancel cut the count short: one the count met, or one made while the
    // totals are still being counted, which the caller met. Any thread.
    bool cutByCancel();
    // Waits for the count alongside, if one runs, stopping it first when the search no
    // longer needs its totals; throws what it threw.
    void await(bool needed);

private:
    bool walk(const std::string& folder, WalkHandOver* handOver, const Searched& searched, const std::stop_token& stop);

    ProgressCounters& progress_;
    CancelGate& cancel_;
    Listed listed_;
    std::unique_ptr<WalkHandOver> handOver_;
    std::atomic<bool> cut_{false};
    std::exception_ptr failure_; // what the count alongside threw
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread thread_;
};

} // namespace engine
