#pragma once
#include "FolderListing.h"
#include "SkipReason.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How much of a walk may wait to be searched: each folder waiting with its handle
// holds a descriptor (never more than a quarter of the process's), each file its name.
struct HandOverLimits {
    size_t handles = 256;
    size_t files = size_t(1) << 20;
};

// One step of a walk in scan order: a folder to search, or one left out.
struct WalkStep {
    std::shared_ptr<const std::string> path; // ends in "/"
    std::shared_ptr<FolderHandle> handle;    // null: to be opened again by its path
    std::vector<FileEntry> files;            // the files to search, in order
    std::optional<SkipReason> skip = {};     // set: a folder the walk left out
};

// The folders of one walk, handed from the thread that walks the tree (counting its
// totals on the way) to the thread that searches it, so the tree is walked once. The
// walker never waits, or the totals would wait for the search: past the limits it
// keeps walking without handing over descriptors, and then without handing over
// anything, and the searcher walks the rest on its own.
class WalkHandOver {
public:
    explicit WalkHandOver(HandOverLimits limits);

    // The walker's side: false once the hand-over has ended early (it takes no more).
    bool put(WalkStep step);
    // The walk is over, or cut short.
    void finish();

    // The searcher's side: the next step into `step`; with `wait`, waits for one.
    // Over once the walk is over or the hand-over ended early and all was taken.
    enum class Taken { Step, NotYet, Over };
    Taken take(WalkStep& step, bool wait);
    // Where the hand-over ended early: the path of the last step handed over (a folder
    // searched or left out); null when it did not end early.
    std::shared_ptr<const std::string> endedAfter() const;

private:
    const size_t maxHandles_;
    const size_t maxFiles_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<WalkStep> steps_;
    size_t handles_ = 0;
    size_t files_ = 0;
    bool finished_ = false;
    std::shared_ptr<const std::string> endedAfter_;
    std::shared_ptr<const std::string> lastStep_;
};

} // namespace engine
