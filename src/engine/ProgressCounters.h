#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

// What a running search has done so far. The engine writes it from its own thread;
// a progress display samples it from another, so every value is atomic and the two
// texts sit behind a lock.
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

    void setFolder(const std::string& folder);
    void setFile(const std::string& name);
    // The term that made the current file an entry, for the found-text label.
    void setFoundTerm(const std::string& term);
    std::string folder() const;
    std::string file() const;
    std::string foundTerm() const;
    // The folder and the file as they stood together at one moment.
    struct Place {
        std::string folder;
        std::string file;
    };
    Place place() const;

    void reset();

private:
    mutable std::mutex mutex_;
    std::string folder_;
    std::string file_;
    std::string foundTerm_;
};

} // namespace engine
