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

bool BelongsToLastSearchResults(const QString& path) {
    const QFileInfo report(path), results(LastSearchResultsFile());
    // Written after the results, seldom in the same clock tick; a file written just
    // before them (by whoever fills the data folder at once) is given the benefit of the
    // doubt, as no search begins and ends within that time of the last.
    constexpr qint64 kSameMomentMs = 2000;
    return report.exists() && results.exists() &&
           report.lastModified().msecsTo(results.lastModified()) <= kSameMomentMs;
}

QString SkippedListFile() {
    return globals.gblDataPath + QStringLiteral("skipped.txt");
}
