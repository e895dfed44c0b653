#include "WalkHandOver.h"

#include <algorithm>
#include <climits>
#include <sys/resource.h>

namespace engine {
namespace {

// Folders held open for the search: a quarter of the descriptors at most, so that the
// walks and the scanners have theirs.
size_t HandleBudget(size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    return std::min(wanted, size_t(limit.rlim_cur / 4));
}

} // namespace

WalkHandOver::WalkHandOver(HandOverLimits limits)
    : maxHandles_(HandleBudget(limits.handles)),
      maxFiles_(limits.files) {}

bool WalkHandOver::put(WalkStep step) {
    {
        const std::lock_guard lock(mutex_);
        if (endedAfter_ || finished_) return false;
        // A folder bigger than the limit on its own still goes when nothing waits. Past
        // the descriptors, folders are opened again by their paths, but a path too long
        // for that (and a walk down it for every such folder) ends the hand-over too.
        const bool tooManyFiles = files_ + step.files.size() > maxFiles_ && !steps_.empty();
        const bool reopened = step.handle && handles_ >= maxHandles_;
        if (tooManyFiles || (reopened && step.path->size() >= PATH_MAX)) {
            endedAfter_ = lastStep_;
            ready_.notify_one();
            return false;
        }
        if (reopened) step.handle.reset();
        if (step.handle) ++handles_;
        files_ += step.files.size();
        lastStep_ = step.path;
        steps_.push_back(std::move(step));
    }
    ready_.notify_one();
    return true;
}

void WalkHandOver::finish() {
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ready_.notify_one();
}

WalkHandOver::Taken WalkHandOver::take(WalkStep& step, bool wait) {
    std::unique_lock lock(mutex_);
    const auto over = [this] { return finished_ || endedAfter_; };
    if (wait) ready_.wait(lock, [&] { return !steps_.empty() || over(); });
    if (steps_.empty()) return over() ? Taken::Over : Taken::NotYet;
    step = std::move(steps_.front());
    steps_.pop_front();
    if (step.handle) --handles_;
    files_ -= step.files.size();
    return Taken::Step;
}

std::shared_ptr<const std::string> WalkHandOver::endedAfter() const {
    const std::lock_guard lock(mutex_);
    return endedAfter_;
}

} // namespace engine
