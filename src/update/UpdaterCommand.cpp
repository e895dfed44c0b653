/*
 * Builds the update addresses and the updater's parameter text by joining strings, without
 * checking or escaping them.
 */
#include "UpdaterCommand.h"

#include <QStringList>

QString UpdateNotesAddress(const QString& site, const QString& version) {
    // Version "3.10.2" gives "3", so the address ends in "/tx/update/v3.rtf".
    const QString major = version.section(QLatin1Char('.'), 0, 0);
    return site + QStringLiteral("/tx/update/v") + major + QStringLiteral(".rtf");
}

QString HistoryPageAddress(const QString& site) {
    return site + QStringLiteral("/tx/history.htm");
}

QString UpdaterParameters(const QString& token, const QString& site, const QString& version, const QString& progName) {
    return QStringList{token, UpdateNotesAddress(site, version), version, progName}.join(QStringLiteral(" | "));
}
