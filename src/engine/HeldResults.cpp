/*
 * Queues pieces of output, in memory while they fit the bound and in a temporary file from the
 * first one that does not. Once that file is open, later pieces follow it there until clear()
 * closes it. release() replays the queue in order, reading spilled pieces back by offset, and ends
 * empty, ready to be filled again.
 */
#include "HeldResults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace engine {
namespace {

int OpenUnnamed(const std::string& folder) {
    int fd;
    // With O_TMPFILE, O_EXCL keeps the file from being given a name later.
    do fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Beside the results first: they take that room anyway once written, and a temporary
// folder is often a small one in memory. A file system without unnamed files gets the C
// library's temporary file, whose name is gone before it is written.
int OpenTemporary(const std::string& resultsPath) {
    const std::filesystem::path folder = std::filesystem::path(resultsPath).parent_path();
    if (!resultsPath.empty())
        if (const int fd = OpenUnnamed(folder.empty() ? "." : folder.string()); fd >= 0) return fd;
    const char* tmpdir = std::getenv("TMPDIR");
    if (const int fd = OpenUnnamed(tmpdir && *tmpdir ? tmpdir : "/tmp"); fd >= 0) return fd;
    FILE* file = std::tmpfile();
    if (!file) return -1;
    // The duplicate keeps the nameless file alive when fclose closes the stream's own descriptor.
    const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    return fd;
}

} // namespace

HeldResults::HeldResults(size_t memoryBound, std::string resultsPath)
    : memoryBound_(memoryBound),
      resultsPath_(std::move(resultsPath)) {}

HeldResults::~HeldResults() {
    clear();
}

bool HeldResults::hold(std::string_view piece, std::span<const size_t> recordEnds) {
    if (piece.empty()) return true;
    std::vector<uint32_t> ends(recordEnds.begin(), recordEnds.end());
    // With a bound of 100 and 60 held, a piece of 50 spills; a piece of 10 after it spills too,
    // though 70 would fit.
    if (fd_ < 0 && inMemory_ + piece.size() <= memoryBound_) {
        pieces_.push_back({std::string(piece), 0, piece.size(), std::move(ends)});
        inMemory_ += piece.size();
    } else if (spill(piece)) {
        pieces_.push_back({{}, spilled_, piece.size(), std::move(ends)});
        // Advanced only after a complete write, so the next piece overwrites what a failed one
        // left behind.
        spilled_ += int64_t(piece.size());
    } else {
        return false;
    }
    size_ += int64_t(piece.size());
    return true;
}

bool HeldResults::spill(std::string_view piece) {
    if (fd_ < 0) fd_ = OpenTemporary(resultsPath_);
    if (fd_ < 0) return false;
    size_t done = 0;
    while (done < piece.size()) {
        const ssize_t n = pwrite(fd_, piece.data() + done, piece.size() - done, off_t(spilled_ + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool HeldResults::readBack(const Piece& piece, std::string& bytes) const {
    bytes.resize(piece.length);
    size_t done = 0;
    while (done < piece.length) {
        const ssize_t n = pread(fd_, bytes.data() + done, piece.length - done, off_t(piece.offset + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file sets no errno, so a piece cut short gets one here.
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool HeldResults::release(const std::function<bool(std::string&& piece, std::vector<size_t>&& recordEnds)>& write) {
    bool readable = true;
    for (Piece& piece : pieces_) {
        std::string bytes = std::move(piece.bytes);
        // Empty bytes mark a spilled piece without doubt, since hold() never queues an empty one.
        // A stop by `write` leaves `readable` true.
        if (bytes.empty() && !(readable = readBack(piece, bytes))) break;
        if (!write(std::move(bytes), {piece.recordEnds.begin(), piece.recordEnds.end()})) break;
    }
    clear();
    return readable;
}

void HeldResults::clear() {
    pieces_.clear();
    inMemory_ = 0;
    size_ = 0;
    spilled_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace engine
