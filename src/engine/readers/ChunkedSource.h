#pragma once
#include "TextSource.h"

#include <string>

namespace engine::readers {

// A source that makes its text a chunk at a time (a page, a few KB of a document part)
// and hands it out in whatever pieces the scanner asks for.
class ChunkedSource : public TextSource {
public:
    size_t read(char* buf, size_t n) final;

protected:
    // Appends the next chunk of text to chunk_; false once nothing follows it (what it
    // appended is still handed out).
    virtual bool makeChunk() = 0;

    std::string chunk_;

private:
    size_t taken_ = 0;
    bool ended_ = false;
};

} // namespace engine::readers
