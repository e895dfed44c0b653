/*
 * Shows a chain of folders as an indented list and lets the user move along it. Mouse and key
 * events lead through openSelected to setPath, which checks the folder, stores it in path_ and has
 * refresh rebuild the rows from it. Each row carries its entry's path as item data, which is what
 * the next opening reads.
 */
#include "FolderList.h"

#include "FolderChain.h"

#include "app/FolderPath.h"
#include "app/LosslessText.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QKeyEvent>
#include <QStyle>

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool FolderList::setPath(const QString& folder) {
    // path_ is empty until a first call succeeds; until then the working directory is passed in
    // its place.
    const QString wanted = FolderChain::NormalFolderPath(folder, path_.isEmpty() ? QDir::currentPath() : path_);
    if (!IsExistingFolder(wanted) || !platform::ProbeFolder(EncodeLossless(wanted), nullptr)) return false;
    const bool changed = wanted != path_;
    path_ = wanted;
    refresh();
    // Emitted last, so a slot finds path() and the rows already up to date. Opening the current
    // folder again rereads it without a signal.
    if (changed) emit pathChanged(path_);
    return true;
}

void FolderList::refresh() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QList<FolderChainEntry> entries = FolderChain::Build(path_, FolderChain::VisibleSubfolders(path_));
    int current = 0;
    for (int i = 0; i < entries.size(); ++i) {
        const FolderChainEntry& entry = entries[i];
        auto* item = new QListWidgetItem(entry.open ? open : closed,
                                         QString(entry.depth * 2, QLatin1Char(' ')) + entry.label, this);
        item->setData(Qt::UserRole, entry.path);
        // The spaces show the depth to the eye; a screen reader gets the name and the level.
        item->setData(Qt::AccessibleTextRole, entry.label);
        item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Level %1").arg(entry.depth + 1));
        // Later open entries overwrite earlier ones, so the last open row ends up selected, or row
        // 0 when none is open.
        if (entry.open) current = i;
    }
    setCurrentRow(current);
}

void FolderList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    openSelected();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FolderList::openSelected() {
    const QListWidgetItem* item = currentItem();
    // toString gives setPath a string of its own, needed because refresh deletes this item in
    // clear() while that path is still in use.
    if (item != nullptr) setPath(item->data(Qt::UserRole).toString());
}
