/*
 * Settles a pending cancel under one mutex, so that threads arriving together share one answer.
 */
#include "CancelGate.h"

namespace engine {

bool CancelGate::check(const Taken& taken) {
    if (confirmed_.load(std::memory_order_relaxed)) return true;
    if (!pending()) return false;
    std::lock_guard lock(asking_);
    if (confirmed_.load(std::memory_order_relaxed)) return true;
    // Read before asking: if this is 3 and a fourth click comes during the question, No settles 3
    // and leaves one pending.
    const uint64_t clicks = clicks_.load(std::memory_order_relaxed);
    if (clicks == answered_.load(std::memory_order_relaxed)) return false; // answered while this thread waited
    // Records nothing, so the click stays pending for other threads.
    if (taken && taken()) return true;
    if (stopped_.load(std::memory_order_relaxed) || !confirm_ || confirm_()) {
        confirmed_.store(true, std::memory_order_relaxed);
        return true;
    }
    answered_.store(clicks, std::memory_order_relaxed);
    return false;
}

} // namespace engine
