/*
 * Counts and finds line ends (CR, LF or CR LF), sixteen bytes at a time with SSE2 and byte by byte
 * for the tail, or for everything without it. A text may be counted in consecutive buffers: prevCR
 * carries over whether the last one ended in CR, so a CR LF split between two counts once.
 */
#include "LineEnds.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

uint64_t CountLineEnds(const uint8_t* p, size_t n, bool& prevCR) {
    // An empty buffer leaves prevCR as it was, and p[n - 1] at the end needs at least one byte.
    if (n == 0) return 0;
    uint64_t count = 0;
    size_t i = 0;
    unsigned carry = prevCR ? 1u : 0u;  // a CR just before the current block
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned crMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const unsigned lfMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        // An LF right after a CR ends no line of its own.
        const unsigned pairs = ((crMask << 1) | carry) & lfMask;
        // For "a\r\nb" at the block's start crMask is 2 and lfMask 4; the shifted CR bit meets the
        // LF bit, so 1 + 1 - 1 counts one line end.
        count += unsigned(__builtin_popcount(crMask)) + unsigned(__builtin_popcount(lfMask)) -
                 unsigned(__builtin_popcount(pairs));
        carry = crMask >> 15;
    }
#endif
    for (; i < n; ++i) {
        const uint8_t b = p[i];
        if (b == '\r') {
            ++count;
            carry = 1;
            continue;
        }
        if (b == '\n' && !carry) ++count;
        carry = 0;
    }
    prevCR = p[n - 1] == '\r';
    return count;
}

size_t FindLineEnd(const uint8_t* p, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        // The lowest set bit is the earliest byte; the count of trailing zeros is undefined for 0,
        // hence the test.
        if (mask) return i + unsigned(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return n;
}

} // namespace engine
