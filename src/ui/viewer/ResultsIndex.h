#pragma once

#include "FileCommands.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace viewer {

// Where each line of a results file starts, found by reading it once in pieces: the
// file itself is not kept in memory.
struct ResultsIndex {
    std::vector<size_t> starts; // of every line, the unlisted first one included
    size_t size = 0;            // the bytes indexed
    std::optional<FileError> error;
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
// file is listed) and indexes its lines. Runs on any thread; returns early, with what
// was indexed so far, once `stop` is raised.
IndexedResults IndexResultsFile(const QString& path, const std::atomic<bool>& stop);

} // namespace viewer
