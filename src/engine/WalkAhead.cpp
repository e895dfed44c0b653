#include "WalkAhead.h"

#include "FolderWalk.h"

namespace engine {
namespace {

// Folders listed and not yet taken by a batch, at most (a batch holds as many): enough
// that the walk is not held up by a run of folders with many files, few descriptors
// beside the writer's window.
constexpr size_t kFoldersAhead = 32;

} // namespace

WalkAhead::WalkAhead(std::string start, bool withSizes)
    : thread_([this, start = std::move(start), withSizes]() mutable { walk(std::move(start), withSizes); }) {}

WalkAhead::~WalkAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taken_.notify_one();
    thread_.join();
}

void WalkAhead::walk(std::string start, bool withSizes) {
    try {
        bool goOn = true;
        FolderWalk walk(std::move(start), withSizes, [this, &goOn](const std::string& path, SkipReason reason) {
            goOn = goOn && put({path, reason, nullptr, {}});
        });
        while (goOn && walk.next()) goOn = put({walk.path(), std::nullopt, walk.listing().handle, walk.takeFiles()});
    } catch (...) {
        std::lock_guard lock(mutex_);
        error_ = std::current_exception();
    }
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        over_ = true;
        wake = takerWaits_;
    }
    if (wake) added_.notify_one();
}

bool WalkAhead::put(Step step) {
    const bool holdsHandle = step.handle != nullptr;
    bool wake = false;
    {
        std::unique_lock lock(mutex_);
        walkerWaits_ = true;
        taken_.wait(lock, [this] { return stopping_ || folders_ < kFoldersAhead; });
        walkerWaits_ = false;
        if (stopping_) return false;
        steps_.push_back(std::move(step));
        folders_ += holdsHandle;
        // Woken only when it waits: a wake-up per folder cost more than the listing.
        wake = takerWaits_;
    }
    if (wake) added_.notify_one();
    return true;
}

bool WalkAhead::next(Step& step) {
    if (batch_.empty()) {
        bool wake = false;
        {
            std::unique_lock lock(mutex_);
            takerWaits_ = true;
            added_.wait(lock, [this] { return over_ || !steps_.empty(); });
            takerWaits_ = false;
            if (steps_.empty()) {
                if (error_) std::rethrow_exception(error_);
                return false;
            }
            batch_.swap(steps_);
            folders_ = 0;
            wake = walkerWaits_;
        }
        if (wake) taken_.notify_one();
    }
    step = std::move(batch_.front());
    batch_.pop_front();
    return true;
}

} // namespace engine
