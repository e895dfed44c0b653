#pragma once
#include "TextSource.h"

namespace engine::readers {

// The bytes of an open file from its current offset on. The caller keeps the
// descriptor open for the source's lifetime and closes it.
class FileSource : public TextSource {
public:
    explicit FileSource(int fd) : fd_(fd) {}
    size_t read(char* buf, size_t n) override;

private:
    int fd_;
};

} // namespace engine::readers
