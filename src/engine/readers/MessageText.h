#pragma once
#include "ChunkedSource.h"

#include <functional>
#include <memory>
#include <string>

namespace engine::readers {

// The text of one mail as lines: its header fields, one line each however folded,
// an empty line, then the text of each body part in turn, each from a line of its own.
// A part that ends early ends only itself; the first reason is kept.
class MessageText : public ChunkedSource {
public:
    // Opens body part `i`, or returns null past the last.
    using Opener = std::function<std::unique_ptr<TextSource>(size_t i)>;

    MessageText(std::string headerLines, Opener open) : headers_(std::move(headerLines)), open_(std::move(open)) {}

private:
    bool makeChunk() override;

    std::string headers_;
    Opener open_;
    std::unique_ptr<TextSource> body_;
    size_t next_ = 0;
    bool headersOut_ = false;
    bool atLineStart_ = true;
};

} // namespace engine::readers
