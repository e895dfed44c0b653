/*
 * Finds the page for a context number by reading the map from the top: the first line with that
 * number decides, and every failure falls back to the help file.
 */
#include "HelpContexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ContextTopicPath(const QString& helpFile, int context) {
    const QDir folder = QFileInfo(helpFile).absoluteDir();
    QFile map(folder.filePath(QStringLiteral("contexts.map")));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text)) return helpFile;
    while (!map.atEnd()) {
        const QString line = QString::fromUtf8(map.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#'))) continue;
        // toInt gives 0 for text that is no number, so without this flag a blank line would match
        // context 0.
        bool isNumber = false;
        if (line.section(QLatin1Char('='), 0, 0).trimmed().toInt(&isNumber) != context || !isNumber) continue;
        const QString page = line.section(QLatin1Char('='), 1).trimmed();
        const QFileInfo target(folder.filePath(page));
        // Only plain pages of this folder: the map is a file anyone may edit.
        if (page.isEmpty() || page.contains(QLatin1Char('/')) || !target.isFile()) return helpFile;
        return target.absoluteFilePath();
    }
    return helpFile;
}
