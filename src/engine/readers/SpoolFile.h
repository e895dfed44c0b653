#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::readers {

class DiskBudget;

// An unnamed temporary file that holds a nested document or archive while it is read:
// PDF and zip readers need to seek, an archive member can only be streamed, and
// memory must not grow with the member's size. Gone when closed.
class SpoolFile {
public:
    // What it holds counts against `budget`, if any, while it is open.
    explicit SpoolFile(DiskBudget* budget = nullptr);
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Where temporary files are made: $TMPDIR, else /tmp.
    static std::string Folder();

    // -1 when no temporary file could be made (see failure()).
    int fd() const { return fd_; }
    bool write(const char* data, size_t n);
    // Why the file could not be made or written; empty while all is well.
    const std::string& failure() const { return failure_; }
    // Whether that was the disk budget, which a write would have gone past.
    bool overDiskBudget() const { return overBudget_; }

private:
    DiskBudget* budget_;
    uint64_t taken_ = 0;
    int fd_ = -1;
    std::string failure_;
    bool overBudget_ = false;
};

} // namespace engine::readers
