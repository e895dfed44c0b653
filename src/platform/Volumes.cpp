/*
 * Lists the mounted volumes, finds the one holding a path, and tests whether a folder can be read.
 * "/" is both the fallback root and a guaranteed entry in the list, so callers always have one
 * volume.
 */
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace platform {

namespace {

bool IsUnder(const QString& root, const QString& path) {
    // The added slash keeps whole names apart: "/run/lock" is under "/run", but "/running" is not.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// Run-time state and kernel interfaces are mounted as file systems too, but no user
// keeps documents there.
bool IsSystemMount(const QString& root) {
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock"}) {
        if (IsUnder(QString::fromLatin1(system), root)) return true;
    }
    return false;
}

} // namespace

QStringList MountedVolumes() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || root.isEmpty() || IsSystemMount(root)) continue;
        if (!QFileInfo(root).isDir()) continue;
        // Several file systems can be mounted on the same folder, which is listed once.
        if (!roots.contains(root)) roots.append(root);
    }
    if (!roots.contains(QStringLiteral("/"))) roots.append(QStringLiteral("/"));
    roots.sort();
    return roots;
}

QString VolumeRootOf(const QString& path) {
    const QStorageInfo volume(path);
    const QString root = volume.isValid() ? volume.rootPath() : QString();
    return root.isEmpty() ? QStringLiteral("/") : root;
}

bool ProbeFolder(const QString& folder, VolumeError* error) {
    return ProbeFolder(QFile::encodeName(folder), error);
}

bool ProbeFolder(const QByteArray& folder, VolumeError* error) {
    errno = 0;
    DIR* dir = ::opendir(folder.constData());
    if (dir != nullptr) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so an
        // empty folder counts as readable.
        errno = 0;
        ::readdir(dir);
        // Saved before closedir, which may change errno.
        const int readError = errno;
        ::closedir(dir);
        if (readError == 0) return true;
        errno = readError;
    }
    const int number = errno != 0 ? errno : EIO;
    if (error != nullptr) {
        error->number = number;
        error->description = QString::fromLocal8Bit(std::strerror(number));
    }
    return false;
}

} // namespace platform
