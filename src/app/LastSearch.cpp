#include "LastSearch.h"

#include "Globals.h"

#include <QFileInfo>

QString LastSearchResultsFile() {
    return globals.gblDataPath + QStringLiteral("found.txt");
}

bool IsLastSearchResults(const QString& resultsFile) {
    const QFileInfo given(resultsFile), own(LastSearchResultsFile());
    if (given.absoluteFilePath() == own.absoluteFilePath()) return true;
    const QString canonical = given.canonicalFilePath();
    return !canonical.isEmpty() && canonical == own.canonicalFilePath();
}

QString SkippedListFile() {
    return globals.gblDataPath + QStringLiteral("skipped.txt");
}
