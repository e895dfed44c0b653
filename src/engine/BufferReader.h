#pragma once
#include "TermSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScanInput;

// Reads an input buffer by buffer and gives the text the matcher scans: the bytes as
// read, in the keyed space their keyed form, or when `fold` (raw space) the bytes with
// the characters that upper-case to ASCII letters folded; a character cut by the end
// of the buffer is carried over to the front of the next one. The first `prefilled`
// bytes are in the buffer already.
class BufferReader {
public:
    BufferReader(ScanInput& input, size_t prefilled, std::vector<uint8_t>& buffer, size_t readSize, std::string& keyed,
                 const TermSet& terms, ScanSpace space, bool fold = false)
        : input_(input),
          prefilled_(prefilled),
          buffer_(buffer),
          readSize_(readSize),
          keyed_(keyed),
          terms_(terms),
          space_(space),
          fold_(fold) {}

    void next();
    // Nothing is left to read, nor carried over.
    bool finished() const { return atEnd && region == size; }
    const uint8_t* bytes() const { return buffer_.data(); }

    uint64_t base = 0; // text offset of bytes()[0]
    size_t size = 0;   // bytes in the buffer
    size_t region = 0; // of them, those the text covers; the rest is carried over
    bool atEnd = false;
    const uint8_t* text = nullptr;
    size_t textSize = 0;

private:
    ScanInput& input_;
    size_t prefilled_;
    std::vector<uint8_t>& buffer_;
    size_t readSize_; // what one read adds to the carry at most
    std::string& keyed_;
    const TermSet& terms_;
    ScanSpace space_;
    bool fold_;
};

} // namespace engine
