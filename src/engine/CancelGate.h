#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace engine {

// The Cancel button's flag and what the engine does when it finds it raised. Any
// thread may raise it; the searching threads consult it at their cancel points, where
// it asks `confirm` whether to stop. A stop request needs no confirmation.
class CancelGate {
public:
    // Asked at a cancel point; true = stop the search, false = go on.
    using Confirm = std::function<bool()>;
    // Whether a pending click is someone else's to act on, without a question.
    using Taken = std::function<bool()>;

    explicit CancelGate(Confirm confirm = {}) : confirm_(std::move(confirm)) {}

    // The user asked to cancel; the engine will ask for confirmation.
    void raise() { clicks_.fetch_add(1, std::memory_order_relaxed); }
    // Stop at the next cancel point without asking (Ctrl+C, closing the program).
    // Safe to call from a signal handler.
    void stop() {
        stopped_.store(true, std::memory_order_relaxed);
        clicks_.fetch_add(1, std::memory_order_relaxed);
    }
    // A cancel is raised and not yet answered (or a stop requested).
    bool pending() const {
        return clicks_.load(std::memory_order_relaxed) != answered_.load(std::memory_order_relaxed);
    }
    // A stop was requested: nobody is to be asked.
    bool stopRequested() const { return stopped_.load(std::memory_order_relaxed); }

    // The cancel point: false when no cancel is pending or the user chose to go on;
    // true when the search must stop. Threads that reach one while the question is
    // up wait for its answer instead of asking again. `taken` is consulted once a
    // click is seen, before the question: true stops without asking. Asking it first
    // would let a click made in between reach the question.
    bool check(const Taken& taken = {});

    // True once a cancel was confirmed or a stop requested.
    bool confirmed() const { return confirmed_.load(std::memory_order_relaxed); }

private:
    Confirm confirm_;
    std::mutex asking_;
    // Clicks so far, and how many of them the answer No has settled: a click made
    // while the question is up stays pending and is asked about next time.
    std::atomic<uint64_t> clicks_{0};
    std::atomic<uint64_t> answered_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> confirmed_{false};
};

} // namespace engine
