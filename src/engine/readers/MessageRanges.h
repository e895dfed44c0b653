#pragma once
#include <cstdint>
#include <string>

namespace engine::readers {

// Where the messages of a saved mail or an mbox lie, found in one pass over the file
// before any is parsed, with what makes a message costly to parse: the parser keeps
// a message's header fields and the structure of every part in memory, and a part
// costs it a thousand times the few bytes a hostile file spends on it.
class MessageRanges {
public:
    struct Range {
        uint64_t start = 0, end = 0; // the message without its mbox "From " line
        uint64_t boundaryLines = 0;  // lines starting with "--": at most this many parts
        uint64_t headerBytes = 0;    // up to the empty line that ends the header fields
    };

    // Reads the open file `fd` (the caller keeps it open) with pread alone.
    MessageRanges(int fd, bool mbox) : fd_(fd), mbox_(mbox) {}

    // The next message; false once none is left or the file cannot be read (error()).
    bool next(Range& range);
    const std::string& error() const { return error_; }

private:
    struct Line {
        uint64_t start = 0, end = 0;
        std::string head; // its first few bytes
    };
    bool nextLine(Line& line);

    int fd_;
    bool mbox_;
    uint64_t pos_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::string error_;
    char buf_[64 * 1024];
    uint64_t bufAt_ = 0; // file offset of buf_[0]
    size_t have_ = 0;
};

} // namespace engine::readers
