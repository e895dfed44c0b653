#pragma once
#include "LineText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace readers {
class SpoolFile;
}

// The line a scan of a text read once is on, kept from its start while it runs on
// past the read buffer: such a text cannot be read back at the line's offset when
// the line turns out to hold a term. Held in memory up to a size, past it in an
// unnamed temporary file, so a line of any length costs bounded memory.
class LineKeeper {
public:
    explicit LineKeeper(size_t maxInMemory);
    ~LineKeeper();
    LineKeeper(const LineKeeper&) = delete;
    LineKeeper& operator=(const LineKeeper&) = delete;

    // A new line starts: what was kept is dropped.
    void restart();
    // Adds the next bytes of the line; throws SearchError when the temporary file
    // cannot take them, since the line's records could not be made whole.
    void append(const uint8_t* data, size_t n);
    uint64_t size() const { return size_; }

    // Calls `scan` with the kept line as a text ScanLine reads.
    template <typename Scan>
    bool scan(Scan&& scan) const {
        if (!spool_) return scan(SpanText(memory_.data(), memory_.size()));
        return scan(FileRangeText(spoolFd(), 0, size_));
    }

private:
    int spoolFd() const;

    size_t maxInMemory_;
    std::vector<uint8_t> memory_;
    std::unique_ptr<readers::SpoolFile> spool_;
    uint64_t size_ = 0;
};

} // namespace engine
