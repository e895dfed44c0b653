/*
 * Shows the term summary of a results file in a sortable table and hands its rows out as text.
 * ShowSummaryFor() fills the model, and a sorting proxy stands between model and table, so a row
 * number of the table is not one of the model. Copy and Save As both use ShownRows() to turn the
 * table's order back into model rows, from which the model builds the text. Without a summary the
 * note gives the reason and the table is empty.
 */
#include "frmTerms.h"

#include "TermsModel.h"

#include "app/Globals.h"
#include "app/TermSummaryFile.h"
#include "app/WindowRole.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace viewer {

namespace {

const QString kCaption = QStringLiteral("Terms");
const QString kSaveFilters = QStringLiteral("Tab-separated Text (*.tsv *.txt);;All Files (*)");

// With 3 of 12 terms not found the text is "3 of 12 terms were found in no file; they are listed
// first." The last part speaks of the summary's own order, which ShowSummaryFor() restores
// whenever it sets this note.
QString SummaryNote(const engine::TermReport& report) {
    const qsizetype all = qsizetype(report.rows().size());
    const qsizetype missing = qsizetype(report.notFound());
    if (missing == 0) return QStringLiteral("Every term of the list was found.");
    return QStringLiteral("%1 of %2 terms were found in no file; they are listed first.").arg(missing).arg(all);
}

} // namespace

frmTerms::frmTerms(QWidget* viewer) : QWidget(viewer, Qt::Window) {
    setObjectName(QStringLiteral("frmTerms"));
    setWindowTitle(kCaption);
    AnnounceAsWindow(this);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    new QShortcut(Qt::Key_Escape, this, this, &QWidget::close);
    m_model = new TermsModel(this);
    // Must exist before BuildControls(), which gives it to the table as its model.
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    BuildControls();
    // Within the screen it opens on, however small.
    resize(QSize(520, 480).boundedTo(screen()->availableGeometry().size() * 9 / 10));
}

void frmTerms::BuildControls() {
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);

    tblTerms = new QTableView(this);
    tblTerms->setObjectName(QStringLiteral("tblTerms"));
    tblTerms->setAccessibleName(kCaption);
    tblTerms->setModel(m_sorted);
    tblTerms->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblTerms->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblTerms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblTerms->verticalHeader()->hide();
    tblTerms->horizontalHeader()->setSectionResizeMode(TermsModel::Term, QHeaderView::Stretch);
    // No column sorted at first: the table keeps the summary's own order.
    tblTerms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorts at once by the column the header indicates, so the indicator has to be at -1 before
    // this call.
    tblTerms->setSortingEnabled(true);

    // The table's own Ctrl+C copies only the current cell.
    tblTerms->installEventFilter(this);
    // Tab goes on to the buttons; the arrows move within the table.
    tblTerms->setTabKeyNavigation(false);

    btnCopy = new QPushButton(QStringLiteral("&Copy"), this);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    connect(btnCopy, &QPushButton::clicked, this, &frmTerms::CopySelection);
    btnSave = new QPushButton(QStringLiteral("&Save As ..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    connect(btnSave, &QPushButton::clicked, this, &frmTerms::SaveAs);

    // Enter presses the button that has the focus.
    btnCopy->setAutoDefault(true);
    btnSave->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNote);
    layout->addWidget(tblTerms, 1);
    layout->addLayout(buttons);
}

void frmTerms::ShowSummaryFor(const QString& resultsFile) {
    const std::optional<TermSummaryFile> summary = TermSummaryFile::For(resultsFile);
    TermSummaryFile::Loaded loaded;
    if (summary) {
        loaded = summary->Load();
    } else {
        loaded.error = QStringLiteral("No term summary belongs to these results: only the results of the last "
                                      "search have one.");
    }
    if (loaded.report) {
        lblNote->setText(SummaryNote(*loaded.report));
        // Moves the report out of `loaded`, so the note above has to be made first.
        m_model->setReport(std::move(*loaded.report));
    } else {
        lblNote->setText(loaded.error);
        m_model->clear();
    }
    // Takes back a sort left from an earlier showing: column -1 gives the proxy the order of the
    // source model again.
    tblTerms->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_sorted->sort(-1);
    // Asked after the model was filled or cleared, as the column and both buttons depend on the
    // new contents.
    tblTerms->setColumnHidden(TermsModel::Lines, !m_model->hasLines());
    const bool any = m_model->rowCount() > 0;
    btnCopy->setEnabled(any);
    btnSave->setEnabled(any);
}

// Returns row numbers of m_model, not of the table. If the table shows model rows 2, 0, 1 in that
// order, the whole table gives {2, 0, 1}, and a selection of its first and last row gives {2, 1}.
QList<int> frmTerms::ShownRows(bool selectedOnly) const {
    QList<int> shown;
    if (selectedOnly) {
        QModelIndexList selected = tblTerms->selectionModel()->selectedRows();
        // The selection model promises no order. The sort has to come before the mapping, while
        // row() is still the position in the table.
        std::sort(selected.begin(), selected.end(),
                  [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
        for (const QModelIndex& index : selected) shown.append(m_sorted->mapToSource(index).row());
    } else {
        for (int row = 0; row < m_sorted->rowCount(); ++row)
            shown.append(m_sorted->mapToSource(m_sorted->index(row, 0)).row());
    }
    return shown;
}

void frmTerms::CopySelection() {
    const std::string text = m_model->reportOf(ShownRows(true)).rowsText();
    // With nothing to copy, the clipboard keeps what it holds.
    if (text.empty()) return;
    QApplication::clipboard()->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void frmTerms::SaveAs() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(globals.gblDataPath);
    dialog.setNameFilter(kSaveFilters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // Written into as it is, as a shell's ">" would: a link keeps pointing where it did.
    QFile file(dialog.selectedFiles().front());
    const std::string report = m_model->reportOf(ShownRows(false)).text();
    const QByteArray text(report.data(), qsizetype(report.size()));
    // QFile buffers what is written, so a full disk may show only at the flush; without it the
    // failure would go unreported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush()) {
        QMessageBox::critical(
            this, QStringLiteral("Terms Not Saved"),
            QStringLiteral("The terms could not be saved to %1:\n%2").arg(file.fileName(), file.errorString()));
    }
}

bool frmTerms::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid for key events only. Returning true keeps
    // the key from the table, whose own copy would otherwise replace the rows just put on the
    // clipboard.
    if (watched == tblTerms && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace viewer
