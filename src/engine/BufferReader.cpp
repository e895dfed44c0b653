/*
 * Each next() moves the unconsumed tail to the front, reads more behind it, then points text at
 * the raw buffer or at its converted copy.
 */
#include "BufferReader.h"

#include "AsciiFold.h"
#include "ScanInput.h"

#include <algorithm>
#include <cstring>

namespace engine {

void BufferReader::next() {
    const size_t carry = size - region;
    std::memmove(buffer_.data(), buffer_.data() + region, carry);
    base += region;
    size_t got = prefilled_;
    // Only the first call gets here, when size and region are still 0, so the prefilled bytes need
    // no offset.
    if (got > 0)
        input_.skipRead(got);
    else
        got = input_.read(buffer_.data() + carry, std::min(buffer_.size(), carry + readSize_) - carry);
    prefilled_ = 0;
    size = carry + got;
    atEnd = got == 0 || input_.ended();
    region = size;
    text = buffer_.data();
    textSize = size;
    if (space_ == ScanSpace::Keyed || fold_) {
        keyed_.clear();
        // With 100 bytes ending in the first byte of a two-byte folded character, region becomes
        // 99 and one byte is carried.
        region = fold_ ? FoldToAsciiLetters(buffer_.data(), size, atEnd, keyed_)
                       : terms_.ToKeyed(buffer_.data(), size, atEnd, keyed_);
        text = reinterpret_cast<const uint8_t*>(keyed_.data());
        textSize = keyed_.size();
    }
}

} // namespace engine
