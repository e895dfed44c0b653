#pragma once
#include "ChunkedSource.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::readers {

// The text of one mail as lines: its header fields, one line each however folded,
// an empty line, then the text of each body part in turn, each from a line of its own.
// A part that ends early ends only itself; the first reason is kept.
class MessageText : public ChunkedSource {
public:
    MessageText(std::string headerLines, std::vector<std::unique_ptr<TextSource>> bodies)
        : headers_(std::move(headerLines)),
          bodies_(std::move(bodies)) {}

private:
    bool makeChunk() override;

    std::string headers_;
    std::vector<std::unique_ptr<TextSource>> bodies_;
    size_t next_ = 0;
    bool headersOut_ = false;
    bool atLineStart_ = true;
};

} // namespace engine::readers
