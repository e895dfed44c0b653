/*
 * Hides files the user may not run while the switch is on. Changing the switch makes the proxy put
 * its rows through filterAcceptsRow again; setting the same value does nothing.
 */
#include "ProgramFileFilter.h"

#include <QFileInfo>
#include <QFileSystemModel>

namespace viewer {

ProgramFileFilter::ProgramFileFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void ProgramFileFilter::setProgramsOnly(bool programsOnly) {
    if (programsOnly == m_programsOnly) {
        return;
    }
    m_programsOnly = programsOnly;
    invalidateFilter();
}

bool ProgramFileFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!m_programsOnly) {
        return true;
    }
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Another kind of source model, or none, cannot tell what is executable, so every row is kept.
    if (files == nullptr) {
        return true;
    }
    const QModelIndex entry = files->index(sourceRow, 0, sourceParent);
    // Folders stay, so the user can still move through the tree.
    return files->isDir(entry) || files->fileInfo(entry).isExecutable();
}

} // namespace viewer
