/*
 * Names the list of skipped files and tells, by comparing absolute paths without resolving links,
 * whether a results file is the data folder's own.
 */
#include "SkippedList.h"

#include "Globals.h"

#include <QFileInfo>

QString SkippedListFile() {
    return globals.gblDataPath + QStringLiteral("skipped.txt");
}

bool HasSkippedList(const QString& resultsFile) {
    const QString own = globals.gblDataPath + QStringLiteral("found.txt");
    return QFileInfo(resultsFile).absoluteFilePath() == QFileInfo(own).absoluteFilePath();
}
