/*
 * Deletes leftover temporary files beside the given files, choosing them by name, kind, owner and
 * age; a failed removal is passed over.
 */
#include "StaleTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

constexpr qint64 kStillWrittenSeconds = 60;

bool IsTemporaryOf(const QString& name, const QString& file) {
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    // The 7 is the dot plus six characters: "terms.txt.a1B2c3" has 16, which is 9 + 7.
    return name.size() == file.size() + 7 && name.startsWith(file) && suffix.match(name.mid(file.size())).hasMatch();
}

} // namespace

void RemoveStaleTemporaries(const QStringList& files) {
    const QDateTime cutOff = QDateTime::currentDateTimeUtc().addSecs(-kStillWrittenSeconds);
    for (const QString& file : files) {
        const QFileInfo own(file);
        QDir folder = own.absoluteDir();
        folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        // This pattern is only a first sieve, since "?" accepts any character; IsTemporaryOf
        // decides.
        for (const QFileInfo& entry : folder.entryInfoList({own.fileName() + QStringLiteral(".??????")})) {
            // isFile() follows links, so a link to a regular file needs its own test.
            if (!IsTemporaryOf(entry.fileName(), own.fileName()) || entry.isSymLink() || !entry.isFile()) continue;
            if (entry.ownerId() != ::getuid() || entry.lastModified().toUTC() > cutOff) continue;
            QFile::remove(entry.absoluteFilePath());
        }
    }
}
