#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// A few bytes to look for at once: what can begin a caseless term ("b" or "B", and
// the lead bytes of other characters that fold to its first).
struct ByteSet {
    std::array<uint8_t, 3> bytes{};
    unsigned count = 0; // 0: too many to list
};

// Index of the first byte of p[0, n) that is in `set` (count 1 to 3), or n; sixteen
// bytes at a time, for long lines where a candidate is rare.
size_t FindAnyOf(const uint8_t* p, size_t n, const ByteSet& set);

} // namespace engine
