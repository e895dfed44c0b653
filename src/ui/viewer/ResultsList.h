#pragma once

#include <QTableView>

namespace viewer {

// The viewer's list of results: one column, every row alike. Built on a table view,
// which places rows by arithmetic: a list view lays out each of a million rows before
// it first paints.
class ResultsList : public QTableView {
    Q_OBJECT

public:
    explicit ResultsList(QWidget* parent = nullptr);

    // Gives every row `size`: its height, and as width the longest line's, so the list
    // scrolls sideways to the end of it.
    void setRowSize(QSize size);

protected:
    // Home and End go to the first and last row, as in any list.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void changeEvent(QEvent* event) override;

private:
    // The height of a row of one line of text in the list's font.
    int lineHeight() const;
};

} // namespace viewer
