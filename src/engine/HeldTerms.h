#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The unique terms a text is known to hold, gathered line by line: a term known to be
// held is not looked for again where it got no record.
class HeldTerms {
public:
    void reset(size_t uniqueCount) {
        clear();
        marks_.assign(uniqueCount, 0);
    }
    bool has(uint32_t id) const { return marks_[id] != 0; }
    void add(uint32_t id) {
        if (marks_[id]) return;
        marks_[id] = 1;
        ids_.push_back(id);
    }
    // In the order found.
    const std::vector<uint32_t>& ids() const { return ids_; }
    void clear() {
        for (uint32_t id : ids_) marks_[id] = 0;
        ids_.clear();
    }

private:
    std::vector<uint8_t> marks_; // per unique id
    std::vector<uint32_t> ids_;
};

} // namespace engine
