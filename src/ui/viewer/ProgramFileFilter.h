#pragma once

#include <QSortFilterProxyModel>

namespace viewer {

// Between a file dialog and its file-system model: shows every entry, or only folders
// and the files the user may run. The model's own permission filter cannot do this
// (it hides entries that have a permission the filter leaves out, so "executable"
// hides every readable file), and programs here carry no name extension to match.
class ProgramFileFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ProgramFileFilter(QObject* parent = nullptr);

    // Whether only folders and runnable files are shown.
    void setProgramsOnly(bool programsOnly);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_programsOnly = false;
};

} // namespace viewer
