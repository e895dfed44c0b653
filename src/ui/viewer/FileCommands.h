#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace viewer {

// A failed file step, shown to the user as its number, " - " and its description.
struct FileError {
    int number = 0;
    QString description;

    QString text() const;
};

// A whole file read as raw bytes; on failure, what was read before it and why.
struct FileRead {
    QByteArray bytes;
    std::optional<FileError> error;
};

// Reads the file at `path` byte for byte, without any line handling.
FileRead ReadFileBytes(const QString& path);

// Writes `bytes` to `to` as a shell's ">" does: a file that is there is written
// through, keeping its inode, owner, mode and links, and one the user may not write is
// refused with the system's reason. Room is taken before the old text is touched; a
// file made here that could not be written whole is removed again.
std::optional<FileError> WriteThrough(const QString& to, const QByteArray& bytes);

// Copies `from` to `to` byte for byte, writing through a file at `to`.
std::optional<FileError> CopyFileBytes(const QString& from, const QString& to);

// Results files are put on the clipboard only below this many bytes.
inline constexpr qint64 ClipboardLimit = 65535;

// What "Copy Results to Clipboard" does with the file at `path`.
struct ClipboardCopy {
    bool tooLarge = false; // nothing is copied and the clipboard is left alone
    qint64 length = 0;     // the file's length; 0 when it does not exist
    QByteArray bytes;      // the whole file as it is, first line included; empty when unreadable
};

// Decides the clipboard copy of the file at `path`; a missing or unreadable file
// gives an empty text, which leaves the clipboard empty.
ClipboardCopy PrepareClipboardCopy(const QString& path);

// The "File Too Large" message, naming the file the user tried to copy.
QString FileTooLargeText(const QString& path, qint64 length);

} // namespace viewer
