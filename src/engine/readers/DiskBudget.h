#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine::readers {

// What the temporary files of one search may hold at once, all its threads together:
// archive members copied out to be read as documents, long lines of a text read once.
// A temporary folder in memory (tmpfs) is as scarce as the memory itself.
class DiskBudget {
public:
    explicit DiskBudget(uint64_t maxBytes) : max_(maxBytes) {}

    // The budget of a search: `cap`, or half what the temporary folder has free when
    // that is less.
    static std::shared_ptr<DiskBudget> ForSearch(uint64_t cap);

    // Takes `n` bytes for a temporary file; false, taking none, past the budget.
    bool take(uint64_t n);
    // Returns bytes taken, once their file is gone.
    void giveBack(uint64_t n) { used_.fetch_sub(n, std::memory_order_relaxed); }
    uint64_t max() const { return max_; }

private:
    const uint64_t max_;
    std::atomic<uint64_t> used_{0};
};

} // namespace engine::readers
