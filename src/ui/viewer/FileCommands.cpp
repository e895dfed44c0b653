#include "FileCommands.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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

} // namespace

QString FileError::text() const {
    return QString::number(number) + QStringLiteral(" - ") + description;
}

FileRead ReadFileBytes(const QString& path) {
    FileRead read;
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = LastSystemError(file.errorString());
        return read;
    }
    errno = 0;
    read.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.error = LastSystemError(file.errorString());
    }
    return read;
}

std::optional<FileError> CopyFileBytes(const QString& from, const QString& to) {
    FileRead read = ReadFileBytes(from);
    if (read.error) {
        return read.error;
    }
    errno = 0;
    if (!platform::WriteFileAtomically(to, read.bytes)) {
        return LastSystemError(QFileInfo(to).isDir() ? QStringLiteral("Is a directory")
                                                     : QStringLiteral("The file could not be written"));
    }
    return std::nullopt;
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
        copy.text = QString::fromUtf8(read.bytes);
    }
    return copy;
}

QString FileTooLargeText(const QString& path, qint64 length) {
    return path + QStringLiteral(" is too large to read, it must be less than 65,535 bytes and is ") +
           QString::number(length) + QStringLiteral(" bytes.");
}

} // namespace viewer
