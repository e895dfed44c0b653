/*
 * Answers where the program's standard folders are, asking Qt for all but the fixed /usr/bin.
 * ProgramFolder() needs the application object to exist first.
 */
#include "StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

QString ApplicationDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ProgramFilesFolder() {
    return QStringLiteral("/usr/bin");
}

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString HomeFolder() {
    return QDir::homePath();
}

} // namespace platform
