#include "FolderHistory.h"

#include "app/LosslessText.h"
#include "platform/AtomicFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// The box's order: without regard to case, and names that differ only in case by their
// exact text, so that a folder listed twice always lies next to itself.
bool SortsBefore(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

} // namespace

qsizetype FolderHistory::InsertIndex(const QStringList& entries, const QString& entry) {
    return std::upper_bound(entries.begin(), entries.end(), entry, SortsBefore) - entries.begin();
}

QStringList FolderHistory::LinesToSave(const QStringList& entries) {
    QStringList lines;
    QString previous;
    for (const QString& entry : entries) {
        // Names that differ only in case are two folders on this file system.
        if (entry != previous) lines.append(entry);
        previous = entry;
    }
    return lines;
}

bool FolderHistory::StillThere(const QString& line) {
    struct stat st {};
    if (::stat(EncodeLossless(line).constData(), &st) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

QStringList FolderHistory::Read(const QString& path, const std::function<void()>& yield) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList kept;
    for (const QByteArray& line : SplitLines(file.readAll())) {
        if (yield) yield();
        const QString folder = DecodeLossless(line);
        if (StillThere(folder)) kept.append(folder);
    }
    return kept;
}

bool FolderHistory::Write(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& line : lines) data += EncodeLossless(line) + "\r\n";
    return platform::WriteFileAtomically(path, data);
}
