#pragma once

#include <QString>

#include <functional>

// The search terms box's text on disk: terms.txt, and any file the user imports. In
// the box, lines are separated by "\n"; on disk every line ends with CR LF. Bytes that
// are not valid UTF-8 survive a load and a save unchanged.
class TermsFile {
public:
    // The box text for a file: its lines (ended by CR, LF or CR LF) joined by "\n". A
    // missing, empty or unreadable file gives an empty text. A file with a UTF-8 or
    // UTF-16 byte order mark is decoded; any other is read as UTF-8. `yield` runs before each
    // line so the window stays responsive.
    static QString Load(const QString& path, const std::function<void()>& yield);

    // Writes the box text with CR LF line ends plus one final CR LF, so that loading
    // the file gives the same text back; replaces the file atomically.
    static bool Save(const QString& path, const QString& boxText);
};
