#include "LineOccurrences.h"

#include <algorithm>

namespace engine {

void LineOccurrences::sort() {
    // The matcher reports in order of end offset, which for one term is start order:
    // a stable sort by id keeps it.
    std::stable_sort(starts_.begin(), starts_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

uint64_t LineOccurrences::firstFrom(uint32_t id, uint64_t from) const {
    const auto it = std::lower_bound(starts_.begin(), starts_.end(), std::make_pair(id, from));
    return it != starts_.end() && it->first == id ? it->second : UINT64_MAX;
}

} // namespace engine
