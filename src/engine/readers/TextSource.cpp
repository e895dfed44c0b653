/*
 * Turns the budget's refusal into this source's failure; stopCause() means something only after
 * that refusal.
 */
#include "TextSource.h"

#include "ReadBudget.h"

namespace engine::readers {

bool TextSource::charge(ReadBudget& budget, uint64_t n) {
    std::string stop = budget.charge(n);
    if (stop.empty()) return true;
    fail(std::move(stop), budget.stopCause());
    return false;
}

} // namespace engine::readers
