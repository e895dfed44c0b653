// The viewer's note of what the last search could not read, and the list it opens.
#include "ViewerTestSupport.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "ui/viewer/SkippedListDialog.h"
#include "ui/viewer/frmDisplay.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using viewer::frmDisplay;
using viewer::SkippedListDialog;

namespace {

// The first line is one the viewer does not list, so this gives two rows. The file is there so
// that Load finds something to read and raises no error box.
const QByteArray kResults = " \r\n/data/a.txt\r\n  Found: \"ALPHA\"\r\n";
// Each line is a path, a tab and a reason. The tests count these four lines and address them by
// position, so a change here changes both. The hex escape ends at the dot, which makes the last
// name one that is not valid UTF-8.
const QByteArray kSkipped = "/data/locked.txt\tpermission denied\n"
                            "/data/closed/\tfolder not listed\n"
                            "/data/tab\there.txt\tvanished\n"
                            "/data/bad-\xff.txt\tread error\n";

QLabel* Note(frmDisplay* viewer) {
    return viewer->findChild<QLabel*>(QStringLiteral("lblSkipped"));
}

// Null when the viewer has no such child, so callers check it before use.
SkippedListDialog* ListDialog(frmDisplay* viewer) {
    return viewer->findChild<SkippedListDialog*>(QStringLiteral("SkippedListDialog"));
}

QStringList Row(QTableView* table, int row) {
    return {table->model()->index(row, 0).data().toString(), table->model()->index(row, 1).data().toString()};
}

} // namespace

// Each test writes skipped.txt, or leaves it out, before it calls Show, because the note is
// already expected to be right when Show returns.
class tst_SkippedNote : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerSandbox> m_sandbox;
    // Declared after the sandbox, so that it also goes first when the members are destroyed.
    std::unique_ptr<frmDisplay> m_viewer;

    // The pointer returned is borrowed: m_viewer owns the window, and cleanup or another Show ends
    // it.
    frmDisplay* Show() {
        m_viewer = std::make_unique<frmDisplay>();
        m_viewer->Load();
        m_viewer->show();
        return m_viewer.get();
    }

private slots:
    void init() {
        m_sandbox = std::make_unique<ViewerSandbox>();
        WriteBytes(ResultsInView(), kResults);
    }
    void cleanup() {
        // The viewer goes before the sandbox it was loaded in.
        m_viewer.reset();
        m_sandbox.reset();
    }

    void noteTellsHowManyWereNotRead_data() {
        // A default QByteArray is null, while one made from "" is empty but not null. That tells a
        // missing list from an empty one.
        QTest::addColumn<QByteArray>("list"); // the skipped list; none when null
        QTest::addColumn<QString>("note");    // empty: no note
        QTest::newRow("none kept") << QByteArray() << QString();
        QTest::newRow("empty") << QByteArray("") << QString();
        QTest::newRow("one") << QByteArray("/data/x.txt\tvanished\n") << QStringLiteral("1 file could not be read");
        QTest::newRow("four") << kSkipped << QStringLiteral("4 files could not be read");
        // Documents read as bytes only were searched: never counted among the unread.
        QTest::newRow("bytes only") << QByteArray(
                                           "/d/broken.pdf\tread as bytes only\n/d/damaged.zip\tread as bytes only\n")
                                    << QStringLiteral("2 documents searched as plain bytes only");
        // Each part counts for itself and picks its own singular or plural; the unread files come
        // first.
        QTest::newRow("both") << QByteArray("/d/locked.txt\tpermission denied\n/d/broken.pdf\tread as bytes only\n")
                              << QStringLiteral("1 file could not be read; 1 document searched as plain bytes only");
    }
    void noteTellsHowManyWereNotRead() {
        QFETCH(QByteArray, list);
        QFETCH(QString, note);
        if (!list.isNull()) WriteBytes(m_sandbox->DataPath(QStringLiteral("skipped.txt")), list);
        frmDisplay* viewer = Show();
        QLabel* label = Note(viewer);
        QVERIFY(label);
        // A widget counts as visible only when its window is shown too, which Show has done.
        QCOMPARE(label->isVisible(), !note.isEmpty());
        if (note.isEmpty()) return;
        QVERIFY2(label->text().startsWith(note + QStringLiteral(" \u2014 ")), qPrintable(label->text()));
        // The note takes its own line below the list, which then ends above it.
        const auto* results = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        // QRect::bottom() is the last row inside the rectangle: a list from 80 with height 300
        // ends at 379, so a label at 380 passes and one at 379 overlaps.
        QVERIFY(results->geometry().bottom() < label->geometry().top());
        QVERIFY(label->geometry().height() > 0);
    }

    void showOpensTheListWithPathAndReason() {
        WriteBytes(m_sandbox->DataPath(QStringLiteral("skipped.txt")), kSkipped);
        frmDisplay* viewer = Show();
        // Emitting the signal stands for a click on the link, whose place in the text depends on
        // the font.
        emit Note(viewer)->linkActivated(QStringLiteral("show"));
        SkippedListDialog* dialog = ListDialog(viewer);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* table = dialog->findChild<QTableView*>(QStringLiteral("tblSkipped"));
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(Row(table, 0), (QStringList{"/data/locked.txt", "permission denied"}));
        QCOMPARE(Row(table, 1), (QStringList{"/data/closed/", "folder not listed"}));
        // A tab in a name stays in the path: the reason follows the last one.
        QCOMPARE(Row(table, 2), (QStringList{"/data/tab\there.txt", "vanished"}));
        // Only the reason is compared, since the path holds a byte that is not UTF-8.
        QCOMPARE(Row(table, 3)[1], QStringLiteral("read error"));
        QCOMPARE(table->model()->index(3, 2).data().toString(), QStringLiteral("not searched"));

        // Copy: the selected rows as the list has them, or all of them.
        dialog->findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
        // Nothing is selected yet, so all four rows are copied, each with its line end.
        QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 4);
        table->selectRow(1);
        table->setFocus();
        QTest::keySequence(table, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("/data/closed/\tfolder not listed\n"));
    }

    void anotherResultsFileHasNoNote() {
        WriteBytes(m_sandbox->DataPath(QStringLiteral("skipped.txt")), kSkipped);
        const QString other = m_sandbox->Path(QStringLiteral("other.txt"));
        WriteBytes(other, kResults);
        frmDisplay* viewer = Show();
        QVERIFY(Note(viewer)->isVisible());
        emit Note(viewer)->linkActivated(QStringLiteral("show"));
        // The viewer may delete the dialog or only hide it; the QPointer turns null in the first
        // case, and the last check accepts both.
        QPointer<SkippedListDialog> dialog = ListDialog(viewer);
        QVERIFY(dialog);

        // Set up before the trigger, because the file dialog has come and gone by the time trigger
        // returns.
        const auto answer = ChooseInNextFileDialog(other);
        viewer->findChild<QAction*>(QStringLiteral("MenuFileOpen"))->trigger();
        QCOMPARE(ResultsInView(), other);
        QVERIFY(!Note(viewer)->isVisible());
        // The list of the search before goes with its note.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }
};

// The class stands in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_SkippedNote)
#include "tst_SkippedNote.moc"
