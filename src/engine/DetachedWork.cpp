/*
 * Runs work on a detached thread while a waiter polls for its end. Both sides share ownership of
 * one state block, so it outlives whichever leaves first. The thread publishes its result under
 * the mutex that wait() reads it under.
 */
#include "DetachedWork.h"

#include "SearchError.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

struct DetachedWork::Shared {
    Work work;
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::exception_ptr failure;

    void run() {
        std::exception_ptr thrown;
        try {
            work(abandoned);
        } catch (...) {
            // An exception escaping a thread's function would terminate the program, so it is kept
            // for wait() to rethrow.
            thrown = std::current_exception();
        }
        std::lock_guard lock(mutex);
        failure = thrown;
        done = true;
        changed.notify_all();
    }
};

DetachedWork::DetachedWork(Work work) : shared_(std::make_shared<Shared>()) {
    shared_->work = std::move(work);
    try {
        std::thread([shared = shared_] { shared->run(); }).detach();
    } catch (const std::system_error& e) {
        throw SearchError(std::string("cannot start preparing the search terms: ") + e.what());
    }
}

DetachedWork::~DetachedWork() {
    shared_->abandoned = true;
}

bool DetachedWork::wait(const StopCheck& stop) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    while (!s.done) {
        // The timeout makes stop get asked about every 50 ms even when nothing is notified.
        s.changed.wait_for(lock, std::chrono::milliseconds(50));
        if (s.done) break;
        // Released so that a slow stop cannot block the thread from publishing; done is tested
        // again before the next sleep.
        lock.unlock();
        const bool giveUp = stop && stop();
        lock.lock();
        if (giveUp) return false;
    }
    if (s.failure) std::rethrow_exception(s.failure);
    return true;
}

} // namespace engine
