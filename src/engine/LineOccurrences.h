#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Where each term starts on one line, as the matcher reported it while scanning the
// file, so that the line scan can look the next occurrence up instead of searching
// the line again for every term it holds (long lines with many terms made that slow).
class LineOccurrences {
public:
    void clear() { starts_.clear(); }
    // `start` is a byte offset in the line; `id` the term's unique id.
    void add(uint32_t id, uint64_t start) { starts_.emplace_back(id, start); }
    // Call after the last add and before the first lookup.
    void sort();
    // The first start of term `id` at or after `from`, or UINT64_MAX.
    uint64_t firstFrom(uint32_t id, uint64_t from) const;

private:
    std::vector<std::pair<uint32_t, uint64_t>> starts_;
};

} // namespace engine
