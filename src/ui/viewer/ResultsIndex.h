#pragma once

#include "FileCommands.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace viewer {

// Which file a results file was and what it held when it was indexed: a search that
// writes the same file again, or a file put in its place, changes one of these.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    explicit FileStamp(const struct stat& st);
    // The same file, its content unchanged, as finely as its file system keeps times
    // (a removed link or a new owner is no change of what it holds).
    bool operator==(const FileStamp& other) const;
};

// Where each line of a results file starts, found by reading it once in pieces large
// enough that indexing runs at the speed of the disk: the file itself is not kept in memory.
struct ResultsIndex {
    std::vector<size_t> starts; // of every line, the unlisted first one included
    size_t size = 0;            // the bytes indexed
    // The first listed row (line 1 on) with the most bytes without its line end; -1 when none.
    ptrdiff_t longestRow = -1;
    std::optional<FileError> error;
    // The file as it was when indexing began; none when it could not be opened.
    std::optional<FileStamp> stamp;
};

// An open file descriptor, closed with its owner.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const int fd;
};

// A results file opened for the viewer and indexed; `file` is null when it could not be
// opened, and `index.error` then says why.
struct IndexedResults {
    std::unique_ptr<OpenFile> file;
    ResultsIndex index;
};

// Opens the results file at `path` without blocking on a FIFO or device (only a regular
// file is listed) and indexes its lines, reading `pieceBytes` (at least 2) at a time.
// Runs on any thread; returns early, with what was indexed so far, once `stop` is raised.
IndexedResults IndexResultsFile(const QString& path, const std::atomic<bool>& stop,
                                size_t pieceBytes = size_t(16) << 20);

} // namespace viewer
