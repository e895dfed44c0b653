/*
 * Settles a raised cancel: a stop request or a missing callback ends the search unasked, otherwise
 * the callback decides. Once confirmed, the answer stays true.
 */
#include "CancelGate.h"

namespace engine {

bool CancelGate::check() {
    if (confirmed_.load(std::memory_order_relaxed)) return true;
    if (!raised_.load(std::memory_order_relaxed)) return false;
    const bool stop = stopped_.load(std::memory_order_relaxed) || !confirm_ || confirm_();
    if (stop) {
        confirmed_.store(true, std::memory_order_relaxed);
        return true;
    }
    raised_.store(false, std::memory_order_relaxed);
    return false;
}

} // namespace engine
