#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace engine::readers {

// A stream of text the scanner pulls in chunks: a plain file, a decoded UTF-16 file,
// the lines of a document, a member of an archive. Chunk boundaries fall anywhere,
// also inside a UTF-8 sequence or a line.
class TextSource {
public:
    virtual ~TextSource() = default;

    // Fills up to `n` bytes of `buf`; 0 means the text has ended, either at its true
    // end or because it could not be read further (then failure() says why).
    virtual size_t read(char* buf, size_t n) = 0;

    // Why the text ended early; empty while it reads and after a clean end.
    const std::string& failure() const { return failure_; }

protected:
    // Records the first reason only: later ones are consequences of it.
    void fail(std::string reason) {
        if (failure_.empty()) failure_ = std::move(reason);
    }

private:
    std::string failure_;
};

} // namespace engine::readers
