#include "ResultsIndex.h"

#include "engine/LineEnds.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace viewer {

namespace {

// Read at a time: large enough that indexing runs at the speed of the disk, small
// enough that it never holds more than a sliver of a large file.
constexpr size_t kPiece = size_t(16) << 20;

FileError SystemError(int number) {
    return {number, QString::fromLocal8Bit(std::strerror(number))};
}

// Fills `buffer` from `offset`; fewer bytes only at the file's end. -1 with errno set
// when a read failed.
ssize_t ReadFull(int fd, std::vector<uint8_t>& buffer, size_t offset) {
    size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t n = ::pread(fd, buffer.data() + got, buffer.size() - got, off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += size_t(n);
    }
    return ssize_t(got);
}

} // namespace

OpenFile::~OpenFile() {
    ::close(fd);
}

IndexedResults IndexResultsFile(const QString& path, const std::atomic<bool>& stop) {
    IndexedResults results;
    ResultsIndex& index = results.index;
    int fd;
    do fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        index.error = SystemError(errno);
        return results;
    }
    results.file = std::make_unique<OpenFile>(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        index.error = SystemError(errno);
        return results;
    }
    if (S_ISDIR(st.st_mode)) {
        index.error = SystemError(EISDIR);
        return results;
    }
    // A FIFO or device would be read for ever, or block the window: only files are listed.
    if (!S_ISREG(st.st_mode)) {
        index.error = FileError{EINVAL, QStringLiteral("Not a regular file")};
        return results;
    }
    std::vector<uint8_t> buffer(size_t(std::min<off_t>(st.st_size + 1, off_t(kPiece))));
    bool lineEnded = true; // the bytes before the piece end a line (or there are none)
    while (!stop.load(std::memory_order_relaxed)) {
        const ssize_t got = ReadFull(fd, buffer, index.size);
        if (got < 0) {
            index.error = SystemError(errno);
            break;
        }
        if (got == 0) break;
        size_t use = size_t(got);
        // A CR at a piece's end may have its LF in the next piece: it goes with that one.
        if (use == buffer.size() && use > 1 && buffer[use - 1] == '\r') --use;
        const std::vector<size_t> starts = engine::LineStarts(buffer.data(), use);
        for (const size_t start : starts)
            if (start > 0 || lineEnded) index.starts.push_back(index.size + start);
        lineEnded = buffer[use - 1] == '\n' || buffer[use - 1] == '\r';
        index.size += use;
    }
    return results;
}

} // namespace viewer
