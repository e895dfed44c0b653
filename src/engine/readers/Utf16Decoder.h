#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::readers {

// Turns UTF-16 into UTF-8 piece by piece: a code unit or a surrogate pair split
// between two pieces is completed by the next one. A lone surrogate, and a byte left
// over at the end, become U+FFFD, so that no invalid UTF-8 ever reaches the matcher
// and the text around the fault is still found.
class Utf16Decoder {
public:
    explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Appends the UTF-8 of `n` more bytes to `out`.
    void decode(const uint8_t* data, size_t n, std::string& out);
    // The input has ended: appends what a dangling byte or surrogate stands for.
    void finish(std::string& out);

private:
    void unit(uint16_t u, std::string& out);

    bool bigEndian_;
    int pendingByte_ = -1;
    uint16_t high_ = 0;
};

} // namespace engine::readers
