/*
 * Turns a folder path into indented list lines, lists visible subfolders and normalises paths.
 * Build works on text alone, so the subfolder names must be read beforehand.
 */
#include "FolderChain.h"

#include "app/FolderPath.h"
#include "app/LosslessText.h"
#include "engine/FolderListing.h"

#include <QDir>
#include <QFile>

QList<FolderChainEntry> FolderChain::Build(const QString& folder, const QStringList& subfolders) {
    QList<FolderChainEntry> entries;
    entries.append(FolderChainEntry{QStringLiteral("/"), QStringLiteral("/"), 0, true});
    QString path = QStringLiteral("/");
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += part + QLatin1Char('/');
        // The list's size before appending is the depth: for "/home/music/", "home" gets 1,
        // "music" 2 and the subfolders 3.
        entries.append(FolderChainEntry{part, path, static_cast<int>(entries.size()), true});
    }
    const int depth = static_cast<int>(entries.size());
    for (const QString& name : subfolders)
        entries.append(FolderChainEntry{name, path + name + QLatin1Char('/'), depth, false});
    return entries;
}

QStringList FolderChain::VisibleSubfolders(const QString& folder) {
    QStringList names;
    for (const std::string& name : engine::ListFolder(EncodeLossless(folder).toStdString(), false).subfolders) {
        if (!name.empty() && name[0] != '.') names.append(DecodeLossless(QByteArray::fromStdString(name)));
    }
    return names;
}

QString FolderChain::NormalFolderPath(const QString& text, const QString& base) {
    // Text that is already absolute ignores the base. cleanPath drops a trailing slash, so the
    // slash is added last.
    return WithTrailingSlash(QDir::cleanPath(QDir(base).absoluteFilePath(text)));
}
