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

// Copies `from` to `to` byte for byte, replacing a file at `to` only once the whole
// copy is written, so a failure never leaves half a file behind.
std::optional<FileError> CopyFileBytes(const QString& from, const QString& to);

// Results files are put on the clipboard only below this many bytes.
inline constexpr qint64 ClipboardLimit = 65535;

// What "Copy Results to Clipboard" does with the file at `path`.
struct ClipboardCopy {
    bool tooLarge = false; // nothing is copied and the clipboard is left alone
    qint64 length = 0;     // the file's length; 0 when it does not exist
    QString text;          // the whole file, first line included; empty when unreadable
};

// Decides the clipboard copy of the file at `path`; a missing or unreadable file
// gives an empty text, which leaves the clipboard empty.
ClipboardCopy PrepareClipboardCopy(const QString& path);

// The "File Too Large" message, naming the file the user tried to copy.
QString FileTooLargeText(const QString& path, qint64 length);

} // namespace viewer
