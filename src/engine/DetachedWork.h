#pragma once
#include <atomic>
#include <functional>
#include <memory>

namespace engine {

// Work that cannot be interrupted (the matcher's compiler), run on a thread of its own
// so that whoever waits for it can give up at once. The thread owns the work and what
// the work holds: given up on, it finishes alone and frees it all.
class DetachedWork {
public:
    // Asked while waiting; true gives up the wait.
    using StopCheck = std::function<bool()>;
    // Runs on the work's thread; may look at `abandoned` to end early.
    using Work = std::function<void(const std::atomic<bool>& abandoned)>;

    // Starts the work; throws SearchError when no thread can be made.
    explicit DetachedWork(Work work);
    // Abandons work still running.
    ~DetachedWork();
    DetachedWork(const DetachedWork&) = delete;
    DetachedWork& operator=(const DetachedWork&) = delete;

    // True once the work is done, throwing what it threw; false when `stop` said to
    // give up first.
    bool wait(const StopCheck& stop);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace engine
