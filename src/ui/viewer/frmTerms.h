#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace viewer {

class TermsModel;

// The results viewer's Terms view: the term summary of the results shown, as a table
// of term, files and lines that sorts by any column, with the terms found in no file
// first and marked. The selection copies, and the whole table saves, as tab-separated
// text. A window of its own that closes with the viewer; it follows the palette.
class frmTerms : public QWidget {
    Q_OBJECT

public:
    explicit frmTerms(QWidget* viewer);

    // Shows the summary that belongs to the results file `resultsFile`, or says that
    // none does.
    void ShowSummaryFor(const QString& resultsFile);
    // The selected rows, in the order shown, to the clipboard.
    void CopySelection();
    // The whole table, in the order shown, to a file the user picks.
    void SaveAs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The rows of the model in the order the table shows them.
    QList<int> ShownRows(bool selectedOnly) const;

    TermsModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QLabel* lblNote = nullptr;
    QTableView* tblTerms = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnSave = nullptr;
};

} // namespace viewer
