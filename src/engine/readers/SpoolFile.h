#pragma once
#include <cstddef>
#include <string>

namespace engine::readers {

// An unnamed temporary file that holds a nested document or archive while it is read:
// PDF and zip readers need to seek, an archive member can only be streamed, and
// memory must not grow with the member's size. Gone when closed.
class SpoolFile {
public:
    SpoolFile();
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // -1 when no temporary file could be made (see failure()).
    int fd() const { return fd_; }
    bool write(const char* data, size_t n);
    // Why the file could not be made or written; empty while all is well.
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    std::string failure_;
};

} // namespace engine::readers
