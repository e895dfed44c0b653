/*
 * Keeps one running total per file; the first limit passed or cancel seen becomes a reason that
 * stays.
 */
#include "ReadBudget.h"

#include <algorithm>

namespace engine::readers {

// The ratio is a whole division: with the default limits a 1 MiB file may reach 1000 MiB and stops
// at 1001 MiB.
std::string ReadBudget::charge(uint64_t n) {
    if (!stopped_.empty()) return stopped_;
    extracted_ += n;
    if (extracted_ > limits_.maxExtractedBytes)
        stopped_ = "expands to more than " + std::to_string(limits_.maxExtractedBytes) + " bytes";
    else if (extracted_ > limits_.ratioFloor && extracted_ / std::max<uint64_t>(fileSize_, 1) > limits_.maxRatio)
        stopped_ = "expands more than " + std::to_string(limits_.maxRatio) + " times its size";
    else
        return cancelled();
    return stopped_;
}

std::string ReadBudget::cancelled() {
    if (stopped_.empty() && cancel_ && cancel_()) stopped_ = kCancelled;
    return stopped_;
}

} // namespace engine::readers
