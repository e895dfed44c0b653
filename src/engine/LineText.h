#pragma once
#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

// A line held in memory.
class SpanText {
public:
    SpanText(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint64_t size() const { return size_; }
    uint8_t byte(uint64_t i) const { return data_[i]; }
    utf8::Char decode(uint64_t i) const { return utf8::Decode(data_ + i, data_ + size_); }
    bool isCharStart(uint64_t i) const { return utf8::IsCharStart(data_, size_, i); }
    const uint8_t* data() const { return data_; }

private:
    const uint8_t* data_;
    size_t size_;
};

// A line too long to hold in memory, read from its file in blocks as the scan needs
// them; the scan moves forward, so one block and its neighbour serve nearly every read.
class FileRangeText {
public:
    FileRangeText(int fd, uint64_t start, uint64_t size) : fd_(fd), start_(start), size_(size) {}
    uint64_t size() const { return size_; }
    uint8_t byte(uint64_t i) const { return *at(i); }
    utf8::Char decode(uint64_t i) const {
        uint8_t buf[4];
        const size_t n = copy(i, buf, 4);
        return utf8::Decode(buf, buf + n);
    }
    // The bytes from i to the end of the block that holds i, for tight loops.
    const uint8_t* blockAt(uint64_t i, size_t& available) const {
        const uint8_t* p = at(i);
        available = size_t(std::min<uint64_t>(kBlock - i % kBlock, size_ - i));
        return p;
    }
    bool isCharStart(uint64_t i) const {
        const uint64_t from = i < 3 ? 0 : i - 3;
        uint8_t buf[7];
        const size_t n = copy(from, buf, 7);
        return utf8::IsCharStart(buf, n, size_t(i - from));
    }

private:
    static constexpr uint64_t kBlock = 1 << 20;
    const uint8_t* at(uint64_t i) const;
    size_t copy(uint64_t i, uint8_t* out, size_t max) const {
        size_t n = 0;
        for (; n < max && i + n < size_; ++n) out[n] = byte(i + n);
        return n;
    }

    int fd_;
    uint64_t start_;
    uint64_t size_;
    mutable std::vector<uint8_t> block_[2];
    mutable uint64_t blockStart_[2] = {UINT64_MAX, UINT64_MAX};
    mutable int next_ = 0;
};

} // namespace engine
