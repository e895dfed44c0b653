#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

// Work on a large buffer split into pieces, one per core: the viewer reads and indexes
// a results file of a million lines while the user waits.
namespace engine {

// How many pieces `n` bytes make: one per core, none smaller than `minPiece` (below
// that starting a thread costs more than the piece takes), at most `maxPieces`.
inline unsigned PiecesFor(uint64_t n, uint64_t minPiece, unsigned maxPieces = 8) {
    const unsigned threads = std::max(1U, std::thread::hardware_concurrency());
    return unsigned(std::max<uint64_t>(1, std::min<uint64_t>({n / minPiece, threads, maxPieces})));
}

// Where piece `piece` of `pieces` begins in `n` bytes (piece `pieces` is the end).
inline uint64_t PieceBound(uint64_t n, unsigned piece, unsigned pieces) {
    return n * piece / pieces;
}

// Runs `work(piece)` for every piece, those after the first on threads of their own
// (on this one when no thread can be started), and returns when all are done.
template <class Work>
void EachPiece(unsigned pieces, Work&& work) {
    std::vector<std::thread> threads;
    for (unsigned piece = 1; piece < pieces; ++piece) {
        try {
            threads.emplace_back(work, piece);
        } catch (const std::system_error&) {
            work(piece);
        }
    }
    work(0U);
    for (std::thread& thread : threads) thread.join();
}

} // namespace engine
