#pragma once
#include "LineText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace readers {
class DiskBudget;
class SpoolFile;
} // namespace readers

// The line a scan of a text read once is on, kept from its start while it runs on
// past the read buffer: such a text cannot be read back at the line's offset when
// the line turns out to hold a term. Held in memory up to a size, past it in an
// unnamed temporary file, so a line of any length costs bounded memory. What the file
// holds counts against the search's disk budget (if any); past it the rest of the
// line is not kept, and the line's records show what was.
class LineKeeper {
public:
    LineKeeper(size_t maxInMemory, std::shared_ptr<readers::DiskBudget> disk = {});
    ~LineKeeper();
    LineKeeper(const LineKeeper&) = delete;
    LineKeeper& operator=(const LineKeeper&) = delete;

    // A new line starts: what was kept is dropped.
    void restart();
    // Adds the next bytes of the line; throws SearchError when the temporary file
    // cannot take them, since the line's records could not be made whole.
    void append(const uint8_t* data, size_t n);
    uint64_t size() const { return size_; }
    // Whether a line was cut at the disk budget since the last call.
    bool takeCut() { return std::exchange(cut_, false); }

    // Calls `scan` with the kept line as a text ScanLine reads.
    template <typename Scan>
    bool scan(Scan&& scan) const {
        if (!spool_) return scan(SpanText(memory_.data(), memory_.size()));
        return scan(FileRangeText(spoolFd(), 0, size_));
    }

private:
    int spoolFd() const;
    // Writes to `spool`; false when the disk budget cut the line there.
    bool write(readers::SpoolFile& spool, const uint8_t* data, size_t n);

    size_t maxInMemory_;
    std::shared_ptr<readers::DiskBudget> disk_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<readers::SpoolFile> spool_;
    uint64_t size_ = 0;
    bool cut_ = false;     // since takeCut()
    bool cutLine_ = false; // the current line, until restart()
};

} // namespace engine
