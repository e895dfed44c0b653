#pragma once
#include "Trouble.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::readers {

class DiskBudget;

// How far a reader may go with one file before it gives up with a reason.
struct ReadLimits {
    // Decompressed bytes of all members and parts of one file together.
    uint64_t maxExtractedBytes = uint64_t{8} << 30;
    // Decompressed bytes per byte of the file; checked once ratioFloor bytes came out,
    // since small files legitimately shrink a lot.
    uint64_t maxRatio = 1000;
    uint64_t ratioFloor = uint64_t{64} << 20;
    // Containers inside containers: the file itself is depth 0.
    int maxDepth = 4;
    // A part read whole to be looked up in (a spreadsheet's shared strings, a book's
    // table of contents) may not be larger than this.
    uint64_t maxIndexBytes = uint64_t{64} << 20;
    // The address space the helper reading one PDF may take: Poppler holds a whole
    // page's layout at once, and one large page of dense text can take gigabytes.
    uint64_t maxPdfMemory = uint64_t{1} << 30;
    // What the temporary files of one search may hold at once (at most half what the
    // temporary folder has free), and that budget, shared by every file of the search;
    // without one temporary files are bounded only by the disk.
    uint64_t maxTemporaryBytes = uint64_t{4} << 30;
    std::shared_ptr<DiskBudget> disk;
};

// The limits and the cancel request of one file's reading, shared by every source
// that reads from it, however deeply nested.
class ReadBudget {
public:
    // True = the search was cancelled; asked between chunks of every long extraction.
    using CancelCheck = std::function<bool()>;

    ReadBudget(ReadLimits limits, uint64_t fileSize, CancelCheck cancel)
        : limits_(limits),
          fileSize_(fileSize),
          cancel_(std::move(cancel)) {}

    // Counts `n` more extracted bytes; returns why reading must stop, or "".
    std::string charge(uint64_t n);
    // Returns "cancelled" once the cancel check says so, else "".
    std::string cancelled();
    // Why the whole file's reading stopped (a limit or a cancel), once it did: no
    // fallback to the file's plain bytes helps then.
    const std::string& stopped() const { return stopped_; }
    // What kind of stop stopped() is: over the size budget or cancelled.
    Cause stopCause() const { return stopped_ == kCancelled ? Cause::Cancelled : Cause::OverSizeBudget; }

    const ReadLimits& limits() const { return limits_; }

private:
    static constexpr const char* kCancelled = "cancelled";

    ReadLimits limits_;
    uint64_t fileSize_;
    CancelCheck cancel_;
    uint64_t extracted_ = 0;
    std::string stopped_;
};

} // namespace engine::readers
