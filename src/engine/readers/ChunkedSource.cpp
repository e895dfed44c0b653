/*
 * Hands out chunks piece by piece, making the next when one is used up; empty chunks are skipped,
 * because returning 0 means the end.
 */
#include "ChunkedSource.h"

#include <algorithm>
#include <cstring>

namespace engine::readers {

size_t ChunkedSource::read(char* buf, size_t n) {
    while (taken_ == chunk_.size()) {
        if (ended_) return 0;
        chunk_.clear();
        taken_ = 0;
        ended_ = !makeChunk();
    }
    const size_t take = std::min(n, chunk_.size() - taken_);
    std::memcpy(buf, chunk_.data() + taken_, take);
    taken_ += take;
    return take;
}

} // namespace engine::readers
