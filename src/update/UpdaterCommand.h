#pragma once

#include <QString>

// The addresses and the parameter text of an update check, built from plain values
// so that they can be checked without starting anything.

// The update notes of the running major version: site + "/tx/update/v" + major + ".rtf".
QString UpdateNotesAddress(const QString& site, const QString& version);

// The version-history page: site + "/tx/history.htm".
QString HistoryPageAddress(const QString& site);

// What the updater receives, as one argument: the token, the update-notes address,
// the version and the program name, joined by " | ".
QString UpdaterParameters(const QString& token, const QString& site, const QString& version, const QString& progName);
