#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One line of the folder list: a folder of the chain from the root down to the
// current folder, or one of the current folder's subfolders.
struct FolderChainEntry {
    QString label;     // what the list shows: the folder's name, "/" for the root
    QString path;      // the folder's full path, ending in "/"
    int depth = 0;     // indentation level: 0 for the root
    bool open = false; // part of the chain (shown as an open folder)
};

// Builds the folder list's lines, so the list widget only draws them.
class FolderChain {
public:
    // The chain of folders from the root to `folder` (inclusive), then `subfolders`
    // (names) one level deeper. `folder` is an absolute, clean path.
    static QList<FolderChainEntry> Build(const QString& folder, const QStringList& subfolders);

    // The visible subfolders of `folder` in the order the file system shows names
    // to Windows users; hidden ones (names beginning with ".") are left out. Folder
    // and names are lossless text, so every name can be opened again.
    static QStringList VisibleSubfolders(const QString& folder);

    // `text` made absolute against `base` and cleaned, ending in "/".
    static QString NormalFolderPath(const QString& text, const QString& base);
};
