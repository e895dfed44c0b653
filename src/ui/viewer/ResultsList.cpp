#include "ResultsList.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>

namespace viewer {

ResultsList::ResultsList(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);
    // Rows are one line high whatever they hold: set before a million of them arrive,
    // the height need not change for each.
    verticalHeader()->setDefaultSectionSize(lineHeight());
}

void ResultsList::setRowSize(QSize size) {
    if (size.height() != verticalHeader()->defaultSectionSize()) {
        // The header tells of every row it resizes, a million calls for nothing: all
        // rows change alike, and the view is laid out and painted again once below.
        const QSignalBlocker quiet(verticalHeader());
        verticalHeader()->setDefaultSectionSize(size.height());
    }
    horizontalHeader()->setDefaultSectionSize(size.width());
    updateGeometries();
    viewport()->update();
}

void ResultsList::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(lineHeight());
    }
}

int ResultsList::lineHeight() const {
    // What the item delegate asks of the style for a row of one line of text.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xy");
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
}

QModelIndex ResultsList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    if (cursorAction == MoveHome || cursorAction == MoveEnd) {
        modifiers |= Qt::ControlModifier;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

} // namespace viewer
