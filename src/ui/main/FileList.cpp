#include "FileList.h"

#include "FolderChain.h"

#include "app/WindowLook.h"

#include "search/engine/FileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FileList::FileList(QWidget* parent) : QListView(parent)
{
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Listed for information only: the files are searched, not picked.
    SetColour(this, QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
}

bool FileList::setFolder(const QString& folder)
{
    const QString wanted = FolderChain::NormalFolderPath(folder, QDir::currentPath());
    if (!QFileInfo(wanted).isDir())
        return false;
    folder_ = wanted;
    refresh();
    return true;
}

void FileList::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    refresh();
}

void FileList::refresh()
{
    QStringList names;
    if (!folder_.isEmpty()) {
        const std::string mask = pattern_.toStdString();
        for (const engine::FileEntry& entry : engine::ListFolderFiles(QFile::encodeName(folder_).toStdString(), mask))
            names.append(QFile::decodeName(QByteArray::fromStdString(entry.name)));
    }
    model_.setStringList(names);
}
