#include "LineEnds.h"

#include "Pieces.h"

#include <numeric>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TRAWLIX_LINE_ENDS_AVX2 1
#include <immintrin.h>
#endif

namespace engine {

// Below this a buffer is indexed on the calling thread.
constexpr size_t kMinIndexPiece = size_t(4) << 20;

#ifdef TRAWLIX_LINE_ENDS_AVX2
namespace {

// The line count of every long file with found text goes through here: twice the
// bytes at a step where the processor has them. Counts from `i` (at least 1) on and
// returns where it stopped.
__attribute__((target("avx2"))) size_t CountLineEndsAvx2(const uint8_t* p, size_t n, size_t i, uint64_t& count) {
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
    while (i + 32 <= n) {
        // Per-byte tallies, at most one a step, folded before a byte could overflow.
        __m256i tally = zero;
        for (int block = 0; block < 255 && i + 32 <= n; ++block, i += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i - 1));
            const __m256i lone = _mm256_andnot_si256(_mm256_cmpeq_epi8(before, cr), _mm256_cmpeq_epi8(v, lf));
            tally = _mm256_sub_epi8(_mm256_sub_epi8(tally, _mm256_cmpeq_epi8(v, cr)), lone);
        }
        const __m256i sums = _mm256_sad_epu8(tally, zero);
        count += uint64_t(_mm256_extract_epi64(sums, 0)) + uint64_t(_mm256_extract_epi64(sums, 1)) +
                 uint64_t(_mm256_extract_epi64(sums, 2)) + uint64_t(_mm256_extract_epi64(sums, 3));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

} // namespace
#endif

uint64_t CountLineEnds(const uint8_t* p, size_t n, bool& prevCR) {
    if (n == 0) return 0;
    uint64_t count = 0;
    // Every CR and every LF ends a line, except an LF right after a CR.
    count += p[0] == '\r' || (p[0] == '\n' && !prevCR);
    size_t i = 1;
#ifdef TRAWLIX_LINE_ENDS_AVX2
    if (HasAvx2()) i = CountLineEndsAvx2(p, n, i, count);
#endif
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

void WriteLineStartsIn(const uint8_t* p, size_t n, size_t from, size_t to, size_t* out) {
    // The line ends CountLineEnds counts, each at its CR or lone LF; the line after a
    // CR LF begins past the LF, which may lie in the next piece.
    const auto write = [&](size_t at) { *out++ = at + (p[at] == '\r' && at + 1 < n && p[at + 1] == '\n' ? 2 : 1); };
    const auto ends = [&](size_t at) { return p[at] == '\r' || (p[at] == '\n' && (at == 0 || p[at - 1] != '\r')); };
    size_t i = from;
    if (i == 0 && i < to) {
        if (ends(0)) write(0);
        i = 1;
    }
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    for (; i + 16 <= to; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        const __m128i lone = _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(v, lf));
        for (auto mask = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), lone))); mask != 0;
             mask &= mask - 1)
            write(i + unsigned(__builtin_ctz(mask)));
    }
#endif
    for (; i < to; ++i)
        if (ends(i)) write(i);
}

std::vector<size_t> LineStarts(const uint8_t* p, size_t n) {
    if (n == 0) return {};
    // The viewer indexes a results file of a million lines while the user waits: the
    // pieces are counted side by side, then written side by side where they belong.
    const unsigned pieces = PiecesFor(n, kMinIndexPiece);
    const auto bound = [&](unsigned piece) { return size_t(PieceBound(n, piece, pieces)); };
    std::vector<size_t> counts(pieces);
    EachPiece(pieces, [&](unsigned piece) {
        bool prevCR = bound(piece) > 0 && p[bound(piece) - 1] == '\r';
        counts[piece] = CountLineEnds(p + bound(piece), bound(piece + 1) - bound(piece), prevCR);
    });
    std::vector<size_t> starts(1 + std::accumulate(counts.begin(), counts.end(), size_t(0)));
    std::vector<size_t> at(pieces, 1);
    for (unsigned piece = 1; piece < pieces; ++piece) at[piece] = at[piece - 1] + counts[piece - 1];
    EachPiece(pieces,
              [&](unsigned piece) { WriteLineStartsIn(p, n, bound(piece), bound(piece + 1), &starts[at[piece]]); });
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
