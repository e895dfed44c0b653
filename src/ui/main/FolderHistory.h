#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The folder history: the folders offered by the main window's folder box, kept in
// folders.dat between runs. The box keeps them sorted without regard to case; names
// that differ only in case are different folders and are both kept.
class FolderHistory {
public:
    // Where `entry` goes into the sorted `entries`: after every entry that sorts before
    // it without regard to case, then among its case variants by exact text, after an
    // equal entry.
    static qsizetype InsertIndex(const QStringList& entries, const QString& entry);

    // The lines to write for sorted `entries`: an entry equal to the one before it is
    // left out, and so is an empty first entry.
    static QStringList LinesToSave(const QStringList& entries);

    // The history file's lines that still name something on disk; a line whose test
    // fails for another reason than "not there" (an unreachable volume) is kept.
    // `yield` runs before each line so the window stays responsive. A missing or
    // unreadable file gives no lines.
    static QStringList Read(const QString& path, const std::function<void()>& yield);

    // Writes the lines, each followed by CR LF, replacing the file atomically.
    static bool Write(const QString& path, const QStringList& lines);

    // Whether a history line should stay: it names an existing entry, or whether it
    // does cannot be told.
    static bool StillThere(const QString& line);
};
