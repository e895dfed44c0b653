#pragma once

#include <QString>

#include <optional>

// The search terms box's text on disk: terms.txt, and any file the user imports. In
// the box, lines are separated by "\n"; on disk every line ends with CR LF. Bytes that
// are not valid UTF-8 survive a load and a save unchanged.
class TermsFile {
public:
    // The text for a file: its lines (ended by CR, LF or CR LF) joined by "\n". A file
    // with a UTF-8 or UTF-16 byte order mark is decoded; any other is read as UTF-8.
    // Nothing, with the reason in `why` (when given), for a file that is missing,
    // unreadable or no regular file: a FIFO or device is never waited on.
    static std::optional<QString> Load(const QString& path, QString* why);

    // Writes the box text with CR LF line ends plus one final CR LF, so that loading
    // the file gives the same text back; replaces the file atomically.
    static bool Save(const QString& path, const QString& boxText);
};
