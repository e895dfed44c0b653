#pragma once
#include <atomic>
#include <functional>

namespace engine {

// The Cancel button's flag and what the engine does when it finds it raised. Any
// thread may raise it; only the searching thread consults it, at its cancel points,
// where it asks `confirm` whether to stop. A stop request needs no confirmation.
class CancelGate {
public:
    // Asked on the searching thread; true = stop the search, false = go on.
    using Confirm = std::function<bool()>;

    explicit CancelGate(Confirm confirm = {}) : confirm_(std::move(confirm)) {}

    // The user asked to cancel; the engine will ask for confirmation.
    void raise() { raised_.store(true, std::memory_order_relaxed); }
    // Stop at the next cancel point without asking (Ctrl+C, closing the program).
    // Safe to call from a signal handler.
    void stop() {
        stopped_.store(true, std::memory_order_relaxed);
        raised_.store(true, std::memory_order_relaxed);
    }
    bool pending() const { return raised_.load(std::memory_order_relaxed); }

    // The cancel point: false when no cancel is pending or the user chose to go on
    // (the flag is then cleared); true when the search must stop.
    bool check();

    // True once a cancel was confirmed or a stop requested.
    bool confirmed() const { return confirmed_.load(std::memory_order_relaxed); }

private:
    Confirm confirm_;
    std::atomic<bool> raised_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> confirmed_{false};
};

} // namespace engine
