/*
 * Builds a window around a table of the list file's rows, which are read once, during
 * construction, so an open dialog does not follow later changes to the file. The Ctrl+C action and
 * the Copy button both end in CopyRows, which turns the selection into row numbers and leaves
 * their text to the model.
 */
#include "SkippedListDialog.h"

#include "SkippedListModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

SkippedListDialog::SkippedListDialog(const QString& listFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SkippedListDialog"));
    setWindowTitle(QStringLiteral("Not Fully Searched"));
    m_model = new SkippedListModel(this);
    m_model->load(listFile);

    auto* intro = new QLabel(
        QStringLiteral("The last search could not read these files and folders, or searched them only as plain "
                       "bytes:"),
        this);
    m_table = new QTableView(this);
    m_table->setAccessibleName(windowTitle());
    m_table->setObjectName(QStringLiteral("tblSkipped"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setWordWrap(false);
    // Measures the rows present at this moment, so it has to come after the load and setModel; the
    // last column takes the width that remains.
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);

    auto* copy = new QAction(QStringLiteral("Copy"), m_table);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts only while the table or a child of it has the focus; the button works wherever
    // the focus is.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &SkippedListDialog::CopyRows);
    m_table->addAction(copy);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // ActionRole neither accepts nor rejects, so copying leaves the dialog open, while Close
    // arrives through rejected.
    QPushButton* copyButton = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("C&lose")); // C is Copy's
    copyButton->setObjectName(QStringLiteral("btnCopy"));
    connect(copyButton, &QPushButton::clicked, this, &SkippedListDialog::CopyRows);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    // Within the screen it opens on, however small.
    resize(QSize(720, 360).boundedTo(screen()->availableGeometry().size() * 9 / 10));
}

void SkippedListDialog::CopyRows() {
    std::vector<int> rows;
    // The selection promises no order, so rows returned as 7, 2, 5 are sorted and copied as 2, 5,
    // 7.
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty())
        for (int row = 0; row < m_model->rowCount(); ++row) rows.push_back(row);
    QApplication::clipboard()->setText(m_model->linesOf(rows));
}

} // namespace viewer
