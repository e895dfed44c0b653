/*
 * Finds the first byte that belongs to a small set: memchr serves a single candidate, otherwise
 * 16-byte SSE2 compares run first and a byte loop takes the remainder.
 */
#include "ByteSearch.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

size_t FindAnyOf(const uint8_t* p, size_t n, const ByteSet& set) {
    // An empty range may come without a buffer, which memchr must not be given.
    if (n == 0) return 0;
    if (set.count == 1) {
        const void* hit = std::memchr(p, set.bytes[0], n);
        return hit ? size_t(static_cast<const uint8_t*>(hit) - p) : n;
    }
    // Unused slots repeat the first byte.
    const uint8_t b0 = set.bytes[0];
    const uint8_t b1 = set.count > 1 ? set.bytes[1] : b0;
    const uint8_t b2 = set.count > 2 ? set.bytes[2] : b0;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i v0 = _mm_set1_epi8(char(b0)), v1 = _mm_set1_epi8(char(b1)), v2 = _mm_set1_epi8(char(b2));
    // Loads whole blocks only, so nothing past n is read: with n = 40 this covers 0 to 31, the
    // loop below 32 to 39.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i any =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, v0), _mm_cmpeq_epi8(v, v1)), _mm_cmpeq_epi8(v, v2));
        // Bit k stands for byte k, so the lowest set bit is the earliest hit: mask 0x28 gives i +
        // 3.
        if (const auto mask = unsigned(_mm_movemask_epi8(any))) return i + unsigned(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == b0 || p[i] == b1 || p[i] == b2) return i;
    return n;
}

} // namespace engine
