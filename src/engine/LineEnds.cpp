#include "LineEnds.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

uint64_t CountLineEnds(const uint8_t* p, size_t n, bool& prevCR) {
    if (n == 0) return 0;
    uint64_t count = 0;
    // Every CR and every LF ends a line, except an LF right after a CR.
    count += p[0] == '\r' || (p[0] == '\n' && !prevCR);
    size_t i = 1;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        // Per-byte tallies, folded into the total before a byte could overflow.
        __m128i tally = zero;
        for (int block = 0; block < 64 && i + 16 <= n; ++block, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
            const __m128i isCR = _mm_cmpeq_epi8(v, cr);
            const __m128i isLF = _mm_cmpeq_epi8(v, lf);
            const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), isLF);
            tally = _mm_sub_epi8(_mm_sub_epi8(tally, isCR), lone);
        }
        const __m128i sums = _mm_sad_epu8(tally, zero);
        count += uint64_t(_mm_cvtsi128_si32(sums)) + uint64_t(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < n; ++i) count += p[i] == '\r' || (p[i] == '\n' && p[i - 1] != '\r');
    prevCR = p[n - 1] == '\r';
    return count;
}

size_t FindLineEnd(const uint8_t* p, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        if (mask) return i + unsigned(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') return i;
    return n;
}

std::vector<size_t> LineStarts(const uint8_t* p, size_t n) {
    std::vector<size_t> starts;
    if (n == 0) return starts;
    starts.push_back(0);
    // The LF of a CR LF moves the start of the line after it; any other end begins one.
    const auto ended = [&](size_t at) {
        if (p[at] == '\n' && at > 0 && p[at - 1] == '\r')
            starts.back() = at + 1;
        else
            starts.push_back(at + 1);
    };
    size_t i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
             mask != 0; mask &= mask - 1)
            ended(i + unsigned(__builtin_ctz(mask)));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n') ended(i);
    // A last line end begins no line.
    if (starts.back() == n) starts.pop_back();
    return starts;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = start + FindLineEnd(bytes + start, text.size() - start);
        lines.push_back(text.substr(start, end - start));
        if (end == text.size()) return lines;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

} // namespace engine
