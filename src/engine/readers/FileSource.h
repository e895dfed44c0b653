#pragma once
#include "TextSource.h"

#include <cstdint>

namespace engine::readers {

// The bytes of an open file from its current offset on, at most `limit` of them (so
// that a file still being written ends too). The caller keeps the descriptor open for
// the source's lifetime and closes it.
class FileSource : public TextSource {
public:
    explicit FileSource(int fd, uint64_t limit = UINT64_MAX) : fd_(fd), left_(limit) {}
    size_t read(char* buf, size_t n) override;

private:
    int fd_;
    uint64_t left_;
};

} // namespace engine::readers
