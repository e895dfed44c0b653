#pragma once
#include "SearchCounts.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

// What a running search has done so far. The engine writes it from its own thread (and
// the scanner of the file being written its own figures); a progress display samples
// it from another, so every value is atomic and the texts sit behind a lock, which is
// also held where a change moves several values at once.
class ProgressCounters {
public:
    enum class Phase { Idle, Counting, Searching, Done };

    std::atomic<Phase> phase{Phase::Idle};
    std::atomic<int64_t> totalFiles{0};
    std::atomic<int64_t> totalBytes{0};
    // The totals as they stood at the last multiple of 1,000 files while counting.
    std::atomic<int64_t> countedFilesShown{0};
    std::atomic<int64_t> countedBytesShown{0};
    std::atomic<int64_t> filesRead{0};
    // Bytes of the files written so far, and how far the file being written has been
    // read: a long file moves the total on while it is read.
    std::atomic<int64_t> bytesSearched{0};
    std::atomic<int64_t> fileBytesRead{0};
    std::atomic<int64_t> totalFound{0};
    // Line progress of the file being scanned line by line; lineCount is 0 otherwise.
    std::atomic<int64_t> lineNumber{0};
    std::atomic<int64_t> lineCount{0};

    int64_t bytesSearchedSoFar() const { return bytesSearched + fileBytesRead; }

    // Where the writing is: a folder, and the file of it being written ("" until its
    // first). Set as one, so that no one sees a folder with another folder's file.
    struct Place {
        std::string folder;
        std::string file;
    };
    // The writing reached a folder.
    void reachFolder(const std::string& folder);
    // The writing began a file: the file's own figures start from nothing, and it counts
    // as read, together with the place.
    void beginFile(const std::string& folder, const std::string& name);
    // The file being written ended, `size` bytes searched.
    void endFile(uint64_t size);
    // The term that made the current file an entry, for the found-text label.
    void setFoundTerm(const std::string& term);

    // Everything at one moment, for a display to paint as one: what changes together
    // (the place, the file's own figures, the files read) is taken together, and the
    // bytes searched count how far the file being written has been read too.
    struct Snapshot : SearchCounts {
        Phase phase = Phase::Idle;
        int64_t countedFilesShown = 0;
        int64_t countedBytesShown = 0;
        int64_t lineNumber = 0;
        int64_t lineCount = 0;
        Place place;
        std::string foundTerm;
    };
    Snapshot snapshot() const;
    // The counts as they stand, the bytes searched of the files written whole only.
    SearchCounts counts() const;

    void reset();

private:
    mutable std::mutex mutex_;
    Place place_;           // guarded by mutex_
    std::string foundTerm_; // guarded by mutex_
};

} // namespace engine
