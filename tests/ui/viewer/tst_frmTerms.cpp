// The results viewer's Terms view, driven through its real widgets: what it lists and
// in what order, how it sorts, copies and saves, and what it says when the results
// shown have no term summary.
#include "ViewerTestSupport.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "ui/viewer/frmDisplay.h"
#include "ui/viewer/frmTerms.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using viewer::frmDisplay;
using viewer::frmTerms;

namespace {

// init() writes these bytes as the results for each test. anotherResultsFileHasNoSummary reuses
// them under a second name, so there only the path tells the two files apart.
const QByteArray kResults = " \r\n/data/a.txt\r\n  Found: \"ALPHA\"\r\n";
// Numbers that sort differently as text, a term found nowhere after found ones, and
// bytes that are not UTF-8.
const QByteArray kSummary = "term\tfiles\n"
                            "alpha\t9\n"
                            "gamma\t0\n"
                            "beta\t10\n"
                            "\xff\xfe\t2\n"
                            "delta\t0\n";
// The found term comes first in the file, so a view that lists misses first has to swap the two
// rows: gamma, then alpha.
const QByteArray kSummaryWithLines = "term\tfiles\tlines\n"
                                     "alpha\t2\t5\n"
                                     "gamma\t0\t0\n";

// The data path is read at each call rather than once at start-up. The name is appended directly,
// so the path has to end in a separator.
QString SummaryPath() {
    return globals.gblDataPath + QStringLiteral("found-terms.tsv");
}

// The viewer on the data folder's results, with its Terms view opened by the shortcut.
struct OpenViewer {
    // Owns the whole window tree. terms is a plain pointer to a child of it and is valid only
    // while display lives.
    std::unique_ptr<frmDisplay> display = std::make_unique<frmDisplay>();
    frmTerms* terms = nullptr;

    // Opens the view on whatever is on disk, so a test writes its summary before constructing
    // this. If the window never becomes active, terms stays null; the helpers below dereference it
    // unchecked, which is why each test verifies it first.
    OpenViewer() {
        display->Load();
        display->show();
        display->activateWindow();
        if (!QTest::qWaitForWindowActive(display.get())) return;
        QTest::keyClick(display.get(), Qt::Key_T, Qt::ControlModifier);
        terms = display->findChild<frmTerms*>();
    }
    QTableView* table() const { return terms->findChild<QTableView*>(QStringLiteral("tblTerms")); }
    QString note() const { return terms->findChild<QLabel*>(QStringLiteral("lblNote"))->text(); }
    // Reads through the table's own model, so cells come back in the order shown, sorting
    // included. Hidden columns can be read too.
    QStringList column(int c) const {
        QStringList cells;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            cells.append(table()->model()->index(row, c).data().toString());
        return cells;
    }
    void clickHeader(int section) const {
        QHeaderView* header = table()->horizontalHeader();
        // The middle of the section keeps the click off its edges, where a press would start a
        // resize instead of a sort.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) const {
        const QRect cell = table()->visualRect(table()->model()->index(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
};

// Each byte that is not UTF-8 is shown as one private-use character, 0xF700 plus the byte: 0xFF
// gives 0xF7FF and 0xFE gives 0xF7FE. Saving has to turn them back into the same bytes.
const QString kStandIn = QString(QChar(0xF7FF)) + QChar(0xF7FE);

} // namespace

class tst_frmTerms : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerSandbox> m_sandbox;

private slots:
    // Runs before every test and every data row. No summary is written here, so a test that writes
    // none sees the view without one.
    void init() {
        m_sandbox = std::make_unique<ViewerSandbox>();
        WriteBytes(ResultsInView(), kResults);
    }
    // Runs even when a check has ended the test early. The test's OpenViewer is a local, so the
    // windows are gone before the sandbox is.
    void cleanup() { m_sandbox.reset(); }

    // The Terms view has a window of its own; Esc closes it like any secondary window.
    void escClosesTheTermsView() {
        OpenViewer viewer;
        QVERIFY(viewer.terms != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(viewer.terms));
        viewer.table()->setFocus();
        QTest::keyClick(viewer.table(), Qt::Key_Escape);
        QVERIFY(!viewer.terms->isVisible());
    }

    void listsTheTermsFoundNowhereFirstAndMarked() {
        WriteBytes(SummaryPath(), kSummary);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        QVERIFY(QTest::qWaitForWindowExposed(viewer.terms));
        // Within each group the order of the file is kept: gamma before delta, then 9, 10 and 2
        // unsorted.
        QCOMPARE(viewer.column(0), (QStringList{"gamma", "delta", "alpha", "beta", kStandIn}));
        QCOMPARE(viewer.column(1), (QStringList{"0", "0", "9", "10", "2"}));
        // The model still has a third column when the summary gives no line counts; the view only
        // hides it.
        QVERIFY(viewer.table()->isColumnHidden(2));
        QCOMPARE(viewer.note(), QStringLiteral("2 of 5 terms were found in no file; they are listed first."));
        const QModelIndex missing = viewer.table()->model()->index(0, 0);
        const QModelIndex found = viewer.table()->model()->index(2, 0);
        QVERIFY(missing.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!missing.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!found.data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(found.data(Qt::DecorationRole).isNull());
        // The marks come from the style and the font: no colour of their own.
        QVERIFY(!missing.data(Qt::ForegroundRole).isValid());
        QVERIFY(!missing.data(Qt::BackgroundRole).isValid());
    }

    void tabLeavesTheTableAndEscClosesOverTheViewer() {
        WriteBytes(SummaryPath(), kSummary);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        QVERIFY(QTest::qWaitForWindowActive(viewer.terms));
        // It opens over the viewer it belongs to.
        QVERIFY(viewer.display->frameGeometry().contains(viewer.terms->geometry().center()));
        QApplication::setActiveWindow(viewer.terms);
        viewer.table()->setFocus();
        viewer.table()->setCurrentIndex(viewer.table()->model()->index(0, 0));
        QTest::keyClick(viewer.table(), Qt::Key_Tab);
        // By default a table view uses Tab to step to the next cell. The focus must leave the
        // table, and the current cell must stay in column 0.
        QVERIFY(!viewer.table()->hasFocus());
        QCOMPARE(QApplication::focusWidget()->window(), viewer.terms);
        QCOMPARE(viewer.table()->currentIndex().column(), 0);
        // Esc goes to whichever widget Tab reached, so closing must not depend on the table having
        // the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!viewer.terms->isVisible());
    }

    void showsTheLinesOfAFoundTextSearch() {
        WriteBytes(SummaryPath(), kSummaryWithLines);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        QVERIFY(!viewer.table()->isColumnHidden(2));
        QCOMPARE(viewer.column(2), (QStringList{"0", "5"}));
    }

    void headerClicksSortByNumberAndBack() {
        WriteBytes(SummaryPath(), kSummary);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        viewer.clickHeader(1);
        // As text, 10 would sort before 2. The first click sorts ascending, the second reverses
        // it.
        QCOMPARE(viewer.column(1), (QStringList{"0", "0", "2", "9", "10"}));
        viewer.clickHeader(1);
        QCOMPARE(viewer.column(1), (QStringList{"10", "9", "2", "0", "0"}));
        viewer.clickHeader(0);
        QCOMPARE(viewer.column(0), (QStringList{"alpha", "beta", "delta", "gamma", kStandIn}));
    }

    void ctrlCCopiesTheSelectedRowsInTheOrderShown() {
        WriteBytes(SummaryPath(), kSummaryWithLines);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        // Clearing first means that text left from earlier cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        viewer.clickRow(0);
        viewer.clickRow(1, Qt::ShiftModifier);
        QTest::keyClick(viewer.table(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("gamma\t0\t0\nalpha\t2\t5\n"));
    }

    void saveWritesTheTableAsShownThroughALink() {
        WriteBytes(SummaryPath(), kSummary);
        const QString target = m_sandbox->Path(QStringLiteral("kept.tsv"));
        const QString link = m_sandbox->Path(QStringLiteral("link.tsv"));
        // The old content is longer than what is saved, so a save that did not truncate would
        // leave a visible tail.
        WriteBytes(target, "old content that is longer than the table\n");
        QVERIFY(QFile::link(target, link));
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        viewer.clickHeader(1);
        // Both answers are arranged before the click, because the dialogs appear while the click
        // is being handled.
        const auto chosen = ChooseInNextFileDialog(link);
        const auto overwrite = AnswerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(viewer.terms->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        // The rows follow the sort by files, ties keep the order of the file, and the hidden lines
        // column is left out.
        QCOMPARE(ReadBytes(target), QByteArray("term\tfiles\ngamma\t0\ndelta\t0\n\xff\xfe\t2\nalpha\t9\nbeta\t10\n"));
        // The save must write through the link to its target, not replace the link with a regular
        // file.
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void aSaveThatFailsSaysSo() {
        WriteBytes(SummaryPath(), kSummary);
        // On Linux this device opens for writing but fails each write as if the disk were full.
        if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        const auto chosen = ChooseInNextFileDialog(QStringLiteral("/dev/full"));
        std::shared_ptr<SeenMessageBox> seen;
        // Two boxes come in turn: the overwrite question, then the error. The second answer is
        // armed only from the first one's callback, so seen stays null if the question never came.
        const auto overwrite =
            AnswerNextMessageBox(QMessageBox::Yes, [&] { seen = AnswerNextMessageBox(QMessageBox::Ok); });
        QTest::mouseClick(viewer.terms->findChild<QPushButton*>(QStringLiteral("btnSave")), Qt::LeftButton);
        QVERIFY(overwrite->shown);
        QVERIFY(seen && seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Terms Not Saved"));
        QCOMPARE(seen->icon, QMessageBox::Critical);
    }

    void anotherResultsFileHasNoSummary() {
        WriteBytes(SummaryPath(), kSummary);
        const QString other = m_sandbox->Path(QStringLiteral("other.txt"));
        WriteBytes(other, kResults);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        // The summary is in use at first, so the empty table below results from opening the other
        // file.
        QCOMPARE(viewer.column(0).size(), 5);
        const auto chosen = ChooseInNextFileDialog(other);
        // The Terms view stays open meanwhile and has to follow the viewer to the new results.
        QTest::keyClick(viewer.display.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ResultsInView(), other);
        QVERIFY(viewer.note().startsWith(QStringLiteral("No term summary belongs to these results")));
        QCOMPARE(viewer.column(0), QStringList());
        QVERIFY(!viewer.terms->findChild<QPushButton*>(QStringLiteral("btnSave"))->isEnabled());
    }

    void missingOrDamagedSummarySaysWhy_data() {
        QTest::addColumn<QByteArray>("summary"); // null: no file
        QTest::addColumn<QString>("note");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("The last search left no term summary.");
        // Only the final newline is missing. The row looks whole, but alpha 1 could be the start
        // of alpha 10, so it must be rejected.
        QTest::newRow("cut off") << QByteArray("term\tfiles\nalpha\t1")
                                 << QStringLiteral("The term summary is damaged");
        QTest::newRow("not a summary") << QByteArray("hello\n") << QStringLiteral("The term summary is damaged");
    }
    void missingOrDamagedSummarySaysWhy() {
        QFETCH(QByteArray, summary);
        QFETCH(QString, note);
        // Null and empty differ here: an empty array would still create a file, of zero length.
        if (!summary.isNull()) WriteBytes(SummaryPath(), summary);
        const OpenViewer viewer;
        QVERIFY(viewer.terms);
        QVERIFY(viewer.note().startsWith(note));
        QCOMPARE(viewer.column(0), QStringList());
    }
};

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(tst_frmTerms)
#include "tst_frmTerms.moc"
