/*
 * Serves bytes of a file range from two cached blocks, filling them in turn with pread.
 */
#include "LineText.h"

#include <unistd.h>

namespace engine {

const uint8_t* FileRangeText::at(uint64_t i) const {
    const uint64_t blockStart = i / kBlock * kBlock;
    for (int b = 0; b < 2; ++b)
        if (blockStart_[b] == blockStart) return block_[b].data() + (i - blockStart);
    const int b = next_;
    // The block loaded last survives the next miss, so reads going back and forth over a block
    // boundary do not reload both each time.
    next_ ^= 1;
    const uint64_t length = std::min<uint64_t>(kBlock, size_ - blockStart);
    block_[b].assign(length, 0);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd_, block_[b].data() + done, length - done, off_t(start_ + blockStart + done));
        if (n <= 0) break; // a file that shrank reads as zero bytes past its new end
        done += size_t(n);
    }
    blockStart_[b] = blockStart;
    return block_[b].data() + (i - blockStart);
}

} // namespace engine
