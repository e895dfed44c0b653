#pragma once

#include <QDialog>

class QTableView;

namespace viewer {

class SkippedListModel;

// Shows what the last search could not read, path and reason, in a table whose rows
// can be copied (Ctrl+C, or Copy for the selected rows or, with none, all of them).
// Follows the desktop's palette.
class SkippedListDialog : public QDialog {
    Q_OBJECT

public:
    SkippedListDialog(const QString& listFile, QWidget* parent);

    // Puts the selected rows, or all of them when none is selected, on the clipboard.
    void CopyRows();

private:
    SkippedListModel* m_model = nullptr;
    QTableView* m_table = nullptr;
};

} // namespace viewer
