#include "ResultsIndex.h"

#include "engine/LineEnds.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace viewer {

namespace {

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

FileStamp::FileStamp(const struct stat& st)
    : device(st.st_dev),
      inode(st.st_ino),
      size(st.st_size),
      modified(st.st_mtim) {}

bool FileStamp::operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

OpenFile::~OpenFile() {
    ::close(fd);
}

IndexedResults IndexResultsFile(const QString& path, const std::atomic<bool>& stop, size_t pieceBytes) {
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
    index.stamp.emplace(st);
    if (S_ISDIR(st.st_mode)) {
        index.error = SystemError(EISDIR);
        return results;
    }
    // A FIFO or device would be read for ever, or block the window: only files are listed.
    if (!S_ISREG(st.st_mode)) {
        index.error = FileError{EINVAL, QStringLiteral("Not a regular file")};
        return results;
    }
    // A piece of two bytes at least: a CR at its end is put off to the next one.
    std::vector<uint8_t> buffer(size_t(std::clamp<off_t>(st.st_size + 1, 2, off_t(std::max<size_t>(pieceBytes, 2)))));
    bool lineEnded = true;                   // the bytes before the piece end a line (or there are none)
    size_t base = 0;                         // where the piece in `buffer` begins
    std::array<uint8_t, 2> before{}, tail{}; // the last two bytes before the piece, and of it
    const auto at = [&](size_t offset) { return offset >= base ? buffer[offset - base] : before[offset + 2 - base]; };
    ptrdiff_t longest = -1;
    // Measures the last line indexed, which ends at `end`, without its line end, while
    // the bytes before `end` are at hand: the list's longest row costs no second read.
    const auto measureLastLine = [&](size_t end) {
        const size_t line = index.starts.size() - 1;
        size_t stop = end;
        if (stop > index.starts[line] && at(stop - 1) == '\n') --stop;
        if (stop > index.starts[line] && at(stop - 1) == '\r') --stop;
        if (line > 0 && ptrdiff_t(stop - index.starts[line]) > longest) {
            longest = ptrdiff_t(stop - index.starts[line]);
            index.longestRow = ptrdiff_t(line) - 1;
        }
    };
    while (!stop.load(std::memory_order_relaxed)) {
        const ssize_t got = ReadFull(fd, buffer, index.size);
        if (got < 0) {
            index.error = SystemError(errno);
            break;
        }
        if (got == 0) break;
        base = index.size;
        before = tail;
        size_t use = size_t(got);
        // A CR at a piece's end may have its LF in the next piece: it goes with that one.
        if (use == buffer.size() && use > 1 && buffer[use - 1] == '\r') --use;
        for (const size_t start : engine::LineStarts(buffer.data(), use)) {
            if (start == 0 && !lineEnded) continue;
            if (!index.starts.empty()) measureLastLine(base + start);
            index.starts.push_back(base + start);
        }
        lineEnded = buffer[use - 1] == '\n' || buffer[use - 1] == '\r';
        tail = {use > 1 ? buffer[use - 2] : before[1], buffer[use - 1]};
        index.size += use;
    }
    if (!index.starts.empty()) measureLastLine(index.size);
    return results;
}

} // namespace viewer
