#include "FileCommands.h"

#include "engine/Pieces.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace viewer {

namespace {

// The system's error number of the step that just failed, with its standard
// description. A step refused by Qt itself (a folder opened as a file) leaves no
// number behind: EIO then stands with Qt's own reason.
FileError LastSystemError(const QString& reasonWithoutNumber) {
    if (errno == 0) {
        return {EIO, reasonWithoutNumber};
    }
    return {errno, QString::fromLocal8Bit(std::strerror(errno))};
}

// A large file is read in pieces side by side: most of such a read goes to filling
// the pages of the new buffer, which the cores do no slower for sharing one file.
constexpr qint64 kMinPiece = qint64(8) << 20;

struct PieceRead {
    qint64 got = 0;
    int error = 0; // errno of a failed read; 0 when the piece was whole or the file ended
};

PieceRead ReadPiece(int fd, char* to, qint64 offset, qint64 length) {
    PieceRead piece;
    while (piece.got < length) {
        const ssize_t n = pread(fd, to + piece.got, size_t(length - piece.got), offset + piece.got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            piece.error = n < 0 ? errno : 0;
            break;
        }
        piece.got += n;
    }
    return piece;
}

// Reads the first `size` bytes of the open file. On a failure, or a file that ended
// sooner, `bytes` keeps what lies before the first gap and `whole` is false.
struct SizedRead {
    FileRead read;
    bool whole = true;
};

SizedRead ReadInPieces(int fd, qint64 size) {
    const unsigned pieces = engine::PiecesFor(uint64_t(size), uint64_t(kMinPiece));
    const auto bound = [&](unsigned piece) { return qint64(engine::PieceBound(uint64_t(size), piece, pieces)); };
    SizedRead sized;
    QByteArray& bytes = sized.read.bytes;
    bytes = QByteArray(size, Qt::Uninitialized);
    std::vector<PieceRead> got(pieces);
    engine::EachPiece(pieces, [&](unsigned piece) {
        got[piece] = ReadPiece(fd, bytes.data() + bound(piece), bound(piece), bound(piece + 1) - bound(piece));
    });
    for (unsigned piece = 0; piece < pieces; ++piece) {
        if (got[piece].got < bound(piece + 1) - bound(piece)) {
            bytes.truncate(bound(piece) + got[piece].got);
            sized.whole = false;
            if (got[piece].error != 0) {
                errno = got[piece].error;
                sized.read.error = LastSystemError(QString());
            }
            break;
        }
    }
    return sized;
}

int OpenRetrying(const QByteArray& path, int flags) {
    int fd;
    do fd = ::open(path.constData(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Writes `bytes` into the open regular file, over what it held. The room is taken
// first, so a full disk or a size limit refuses before the old text is touched.
bool Overwrite(int fd, const QByteArray& bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(bytes.size()) > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP && errno != ENOSYS &&
        errno != EINVAL)
        return false;
    return WriteAll(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}

} // namespace

QString FileError::text() const {
    return QString::number(number) + QStringLiteral(" - ") + description;
}

FileRead ReadFileBytes(const QString& path) {
    FileRead read;
    QFile file;
    QString why;
    if (!platform::OpenRegularFile(file, path, &why)) {
        read.error = LastSystemError(why);
        return read;
    }
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size >= 2 * kMinPiece) {
        SizedRead sized = ReadInPieces(file.handle(), size);
        if (!sized.whole) {
            return std::move(sized.read);
        }
        // What the file gained since its size was taken follows as a plain read would give it.
        read.bytes = std::move(sized.read.bytes);
        if (!file.seek(size)) {
            read.error = LastSystemError(file.errorString());
            return read;
        }
    }
    errno = 0;
    read.bytes += file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = LastSystemError(file.errorString());
    }
    return read;
}

std::optional<FileError> WriteThrough(const QString& to, const QByteArray& bytes) {
    const QByteArray path = QFile::encodeName(to);
    // Made anew only when nothing is there (a link to nowhere makes its target, as a
    // shell does); otherwise what is there is opened as it is, so a file the user may
    // not write is refused and a FIFO without a reader fails instead of blocking.
    int fd = OpenRetrying(path, O_CREAT | O_EXCL);
    const bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = OpenRetrying(path, 0);
    if (fd < 0 && errno == ENOENT) fd = OpenRetrying(path, O_CREAT);
    if (fd < 0) {
        return LastSystemError(QString());
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    ok = ok && (S_ISREG(st.st_mode) ? Overwrite(fd, bytes) : WriteAll(fd, bytes));
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (ok && failure == 0) {
        return std::nullopt;
    }
    errno = failure;
    const FileError error = LastSystemError(QString());
    // A file made here and left half written goes again; never what was there before.
    struct stat now {};
    if (created && ::lstat(path.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        ::unlink(path.constData());
    return error;
}

std::optional<FileError> CopyFileBytes(const QString& from, const QString& to) {
    FileRead read = ReadFileBytes(from);
    if (read.error) {
        return read.error;
    }
    return WriteThrough(to, read.bytes);
}

ClipboardCopy PrepareClipboardCopy(const QString& path) {
    ClipboardCopy copy;
    const QFileInfo info(path);
    if (!info.exists()) {
        return copy;
    }
    copy.length = info.size();
    if (copy.length >= ClipboardLimit) {
        copy.tooLarge = true;
        return copy;
    }
    const FileRead read = ReadFileBytes(path);
    if (!read.error) {
        copy.bytes = read.bytes;
    }
    return copy;
}

QString FileTooLargeText(const QString& path, qint64 length) {
    return path + QStringLiteral(" is too large to read, it must be less than 65,535 bytes and is ") +
           QString::number(length) + QStringLiteral(" bytes.");
}

} // namespace viewer
