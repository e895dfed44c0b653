/*
 * Drives a real viewer window through its menus, keys, buttons and dialogs, and checks what it
 * lists, copies, saves and leaves in the settings. A test first writes the file named by
 * ResultsInView() and sets the globals, then builds and loads the viewer, since Load reads both.
 * The viewer changes this shared state in turn: Open and Save As repoint ResultsInView(), and
 * closing writes the globals. Answers to message boxes and file dialogs must be set up before the
 * call that raises them, and what they saw is read after it returns.
 */
#include "../WindowFit.h"
#include "ViewerTestSupport.h"

#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/ResultsInView.h"
#include "app/Twips.h"
#include "ui/viewer/FileCommands.h"
#include "ui/viewer/ShowLastSearchResults.h"
#include "ui/viewer/frmDisplay.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include <cstdio>

using viewer::frmDisplay;

namespace {

// Six lines, of which the viewer leaves out the first: the checks for a size of 5 in the tests
// below count the rest. The line end after the last line adds no row.
const QByteArray kResults = " \r\n"
                            "/data/a.txt\r\n"
                            "  Found: \"ALPHA\"\r\n"
                            " \r\n"
                            "/data/b.txt\r\n"
                            "  Line: 7     foo\r\n";

// Stands in for the main window: records that it was closed.
class MainWindowStandIn : public QWidget {
public:
    // Tells the two ways out of the viewer apart: Close leaves this at 0 and Exit brings it to 1.
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        event->accept();
    }
};

// Reads the model and not the screen, so rows scrolled out of view are included. The list must
// exist; there is no null check.
QStringList ListedRows(frmDisplay* viewer) {
    const auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        rows.append(list->model()->index(row, 0).data().toString());
    }
    return rows;
}

// Null when the viewer has no action of that name. fileDialogsOpenWideEnoughForTheirColumns uses
// this to tell a menu command from a button.
QAction* Menu(frmDisplay* viewer, const char* name) {
    return viewer->findChild<QAction*>(QLatin1String(name));
}

// Load raises its error box before this returns, so a test without a results file must set up the
// answer first. The caller owns the viewer.
std::unique_ptr<frmDisplay> ShownViewer(QWidget* mainWindow = nullptr) {
    auto viewer = std::make_unique<frmDisplay>(mainWindow);
    viewer->Load();
    viewer->show();
    return viewer;
}

} // namespace

// Viewers from ShownViewer are locals of a test and are gone before cleanup drops the sandbox.
// Those from ShowLastSearchResults delete themselves some time after they are closed, so tests
// hold them in a QPointer and close them.
class tst_frmDisplay : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerSandbox> m_sandbox;

private slots:
    void init() { m_sandbox = std::make_unique<ViewerSandbox>(); }
    void cleanup() { m_sandbox.reset(); }

    void loadListsTheFileFromItsSecondLine_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("rows");
        // Only the first separator line is dropped; the one between the two entries stays as a row
        // of its own.
        QTest::newRow("results") << kResults
                                 << QStringList{"/data/a.txt", "  Found: \"ALPHA\"", " ", "/data/b.txt",
                                                "  Line: 7     foo"};
        // With nothing after the first line there are no rows, and no error box either: neither
        // this case nor the empty file sets up an answer for one.
        QTest::newRow("one line") << QByteArray(" \r\n") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // A lone CR ends a line as LF does: x is dropped, A and B are left, and the final LF adds
        // no empty row.
        QTest::newRow("LF and CR ends") << QByteArray("x\nA\rB\n") << QStringList{"A", "B"};
        // Each byte that cannot be decoded shows as one U+FFFD, so two bad bytes give two marks.
        QTest::newRow("invalid UTF-8") << QByteArray("x\r\n/d/\xff\xfe.txt\r\n")
                                       << QStringList{QStringLiteral("/d/\ufffd\ufffd.txt")};
        // The content is not checked for the results format; the first line is dropped whatever it
        // says.
        QTest::newRow("not a results file") << QByteArray("Dear user,\r\nthank you.\r\n") << QStringList{"thank you."};
    }
    void loadListsTheFileFromItsSecondLine() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, rows);
        WriteBytes(ResultsInView(), content);
        const auto viewer = ShownViewer();
        QCOMPARE(ListedRows(viewer.get()), rows);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    void loadSurvivesBinaryAndVeryLongLines() {
        QByteArray content(" \r\n");
        // 7919 leaves 239 when divided by 256, an odd number, so any 256 steps in a row give every
        // byte value once: 0, 239, 222 and so on. NUL, CR and LF are among them. The largest
        // product, about 1.58 thousand million, still fits an int.
        for (int i = 0; i < 200000; ++i) {
            content.append(char(i * 7919 % 256));
        }
        // Three MiB with no line end, so the file also ends in the middle of a line.
        content.append(QByteArray(3 * 1024 * 1024, 'w'));
        WriteBytes(ResultsInView(), content);
        const auto viewer = ShownViewer();
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        QVERIFY(list->model()->rowCount() > 0);
        // Going to the end and then to the far side brings the very long last line into view,
        // where it has to be laid out and painted.
        list->scrollToBottom();
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    void millionLineFileOpensAndScrolls() {
        QByteArray content(" \r\n");
        // The longest line made here takes 25 bytes, so 40 for each leaves room and the buffer
        // does not grow while it is filled.
        content.reserve(40 * 1000000);
        for (int i = 0; i < 1000000; ++i) {
            // The unlisted first line makes the row number equal to i. Row 999998 leaves 2 when
            // divided by 3, so it is a Line row, which the check below relies on.
            content.append(i % 3 == 0 ? QByteArray("/data/folder/file.txt\r\n")
                                      : "  Line: " + QByteArray::number(i) + "     text\r\n");
        }
        WriteBytes(ResultsInView(), content);
        const auto viewer = ShownViewer();
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        QCOMPARE(list->model()->rowCount(), 1000000);
        list->scrollToBottom();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        QCOMPARE(list->model()->index(999998, 0).data().toString(), QStringLiteral("  Line: 999998     text"));
        // The row at the top of the view must be among the last thousand, which shows that the
        // scroll really reached the end.
        QVERIFY(list->indexAt(QPoint(5, 5)).row() > 999000);
    }

    // A close while a results file is still being read stops the reading and closes
    // the window once it has stopped: the file holds a line every 16 GiB of a terabyte,
    // far more than is read before the close is seen.
    void closeDuringALoadStopsItAndCloses() {
        // The line ends fall at 16, 32 and so on up to 1008 GiB, 63 in all. They make 64 lines
        // with the unended last one, or 63 rows once the first is left out. The cast comes before
        // the shift because 16 << 30 does not fit an int.
        constexpr qint64 kGap = qint64(16) << 30, kSize = qint64(1) << 40;
        {
            // The block closes the file, so that line ends still in its buffer are written before
            // the viewer reads.
            QFile file(ResultsInView());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Setting the length writes no data, so on a file system with sparse files the gaps
            // take no room. Where the length is refused the test is skipped, not failed.
            if (!file.resize(kSize)) QSKIP("the file system here keeps no sparse file of a terabyte");
            for (qint64 at = kGap; at < kSize; at += kGap) QVERIFY(file.seek(at) && file.write("\n") == 1);
        }
        MainWindowStandIn mainWindow;
        frmDisplay viewer(&mainWindow);
        viewer.show();
        // A timer of 0 fires when events are next handled. The test handles none itself before
        // Load, so the close arrives while Load is reading.
        QTimer::singleShot(0, &viewer, [&viewer] { viewer.close(); });
        viewer.Load();
        QVERIFY(!viewer.isVisible());
        // The test never showed this window, so only the viewer's close can have brought it up.
        QVERIFY(mainWindow.isVisible());
        const auto* list = viewer.findChild<QAbstractItemView*>(QStringLiteral("List1"));
        // A complete read would give exactly 63 rows; fewer means that the reading stopped early.
        QVERIFY(list->model()->rowCount() < int(kSize / kGap) - 1);
        QFile::remove(ResultsInView());
    }

    // A search elsewhere writes the shown results file again, or puts another in its
    // place: the list shows the new rows, never old offsets over new bytes.
    void listFollowsTheFileWrittenAgain_data() {
        QTest::addColumn<bool>("putInPlace");
        QTest::newRow("written through") << false;
        QTest::newRow("another put in its place") << true;
    }
    void listFollowsTheFileWrittenAgain() {
        // Both ways must be noticed: writing through the path, and a rename that leaves the path
        // naming another file while the old one lives on for whoever has it open.
        QFETCH(bool, putInPlace);
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        QCOMPARE(ListedRows(viewer.get()).size(), 5);
        const QByteArray again = " \r\n/data/new.txt\r\n  Line: 12     new text\r\n";
        if (putInPlace) {
            const QString other = m_sandbox->Path(QStringLiteral("other.txt"));
            WriteBytes(other, again);
            // The C function replaces an existing target in one step, while QFile::rename refuses
            // when the target exists.
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(ResultsInView()).constData()) ==
                    0);
        } else {
            WriteBytes(ResultsInView(), again);
        }
        // The viewer learns of the change only while events are handled, so the rows are compared
        // again and again for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(ListedRows(viewer.get()), (QStringList{"/data/new.txt", "  Line: 12     new text"}),
                                  20000);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    // The viewer opened with the focus on the "Use File Association" option: Down, Down,
    // Up changed the setting instead of moving through the results.
    void opensOnTheResultsWithTheFirstCurrent() {
        WriteBytes(ResultsInView(), " \r\n/data/a.txt\r\n  Line: 3     x\r\n/data/b.txt\r\n");
        const auto viewer = ShownViewer();
        viewer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(viewer.get(), 30000));
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->currentIndex().row(), 0);
        auto* association = viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith0"));
        const bool associationBefore = association->isChecked();
        // The keys go to whatever has the focus, not straight to the list, so a focus on the
        // option buttons would show. From row 0 they lead to 1, 2 and back to 1.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(association->isChecked(), associationBefore);
    }

    void columnIsAsWideAsTheWidestDrawnRow_data() {
        QTest::addColumn<QByteArray>("widest");
        // The bytes alone would size the column after one of the longer rows of narrow
        // letters and cut the widest short.
        QTest::newRow("broad letters") << QByteArray("/" + QByteArray(150, 'W') + ".txt");
        QTest::newRow("tabs, each reaching a stop far on") << QByteArray("/" + QByteArray(60, '\t') + "x.txt");
        QTest::newRow("control characters, drawn as their pictures")
            << QByteArray("/" + QByteArray(150, '\x1b') + QByteArray(150, '\x01') + ".txt");
        // The letter takes two bytes in UTF-8, so the row holds 300 bytes for 150 letters and a
        // width guessed from bytes would be wrong.
        QTest::newRow("letters beyond ASCII") << QByteArray("/" + QString(150, QChar(0x0428)).toUtf8() + ".txt");
        QTest::newRow("bytes that are no UTF-8") << QByteArray("/" + QByteArray(150, '\xff') + ".txt");
    }

    void columnIsAsWideAsTheWidestDrawnRow() {
        QFETCH(QByteArray, widest);
        QByteArray content = " \r\n" + widest + "\r\n";
        // Each of these rows has 414 bytes, more than any of the widest rows: 155 for the broad
        // letters, 66 for the tabs, 305 for the control characters. A choice by byte count would
        // therefore settle on one of these.
        for (int row = 0; row < 2000; ++row) content += "  Line: 1     " + QByteArray(400, 'i') + "\r\n";
        WriteBytes(ResultsInView(), content);
        const auto viewer = ShownViewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        // Set up with the list's own font, so that the delegate measures the text as it is drawn
        // there.
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.font = list->font();
        option.fontMetrics = QFontMetrics(option.font);
        // Asks the delegate for the row's own width, which does not depend on how wide the column
        // was made.
        const auto drawnWidth = [&](int row) {
            return list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width();
        };
        const int drawn = drawnWidth(0);
        // Checks the test itself: if row 0 were not the wider one in this font, the rest would
        // prove nothing.
        QVERIFY(drawn > drawnWidth(1));
        const QRect row = list->visualRect(list->model()->index(0, 0));
        QVERIFY2(row.width() >= drawn, qPrintable(QStringLiteral("%1 < %2").arg(row.width()).arg(drawn)));
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        // visualRect counts from the viewport's left edge, so with the scroll bar at its maximum
        // the row's end must lie inside the view, give or take 8 pixels.
        QVERIFY(list->visualRect(list->model()->index(0, 0)).right() <= list->viewport()->width() + 8);
    }

    void keysAndTheSidewaysScrollReachEveryRowWhole() {
        // A name of 410 characters, put in row 1 of four so that the keys pass over it and it is
        // neither the first nor the last row.
        const QByteArray longest = "/data/" + QByteArray(400, 'w') + ".txt";
        WriteBytes(ResultsInView(), " \r\n/data/a.txt\r\n" + longest + "\r\n  Line: 3     x\r\n/data/b.txt\r\n");
        const auto viewer = ShownViewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        list->setFocus();
        list->setCurrentIndex(list->model()->index(1, 0));
        // Sends one key and returns the row it leads to. The calls build on each other, so their
        // order matters: End gives 3, Home 0, then Down 1.
        const auto currentAfter = [&](Qt::Key key) {
            QTest::keyClick(list, key);
            return list->currentIndex().row();
        };
        QCOMPARE(currentAfter(Qt::Key_End), 3);
        QCOMPARE(currentAfter(Qt::Key_Home), 0);
        QCOMPARE(currentAfter(Qt::Key_Down), 1);
        // Moving with the keys takes the selection along and does not extend it.
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        // The longest line is laid out whole: scrolled to the far side, its end shows.
        const QRect row = list->visualRect(list->model()->index(1, 0));
        QVERIFY(row.width() >= list->fontMetrics().horizontalAdvance(QString::fromLatin1(longest)));
        // Short rows are as wide as the longest, so a selected row is marked across the full
        // width.
        QCOMPARE(list->visualRect(list->model()->index(3, 0)).width(), row.width());
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        QVERIFY(list->visualRect(list->model()->index(1, 0)).right() <= list->viewport()->width() + 8);
        // Less than three text heights means that the long line was not wrapped onto further
        // lines.
        QVERIFY(row.height() < 3 * list->fontMetrics().height());
    }

    void missingFileReportsAndAbortKeepsCaption() {
        // The sandbox starts without a results file, so the box comes up inside ShownViewer and
        // its answer must be waiting by then.
        auto seen = AnswerNextMessageBox(QMessageBox::Abort);
        const auto viewer = ShownViewer();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("MM Error - Save As"));
        QCOMPARE(seen->text, QStringLiteral("2 - No such file or directory"));
        QCOMPARE(seen->icon, QMessageBox::Warning);
        // In this order, left to right, each with its access key.
        QCOMPARE(seen->ownButtons, (QStringList{"&Abort", "&Retry", "&Ignore"}));
        QCOMPARE(seen->defaultButton, QMessageBox::Retry);
        // After Abort the caption names no file and the list is empty but still shown. Ignore
        // differs in the caption, as a test below checks.
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text"));
        QVERIFY(ListedRows(viewer.get()).isEmpty());
        QVERIFY(viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"))->isVisible());
    }

    void missingFileRetryReadsAgain() {
        // The callback puts the file in place before Retry takes effect, so the second read
        // succeeds.
        auto seen = AnswerNextMessageBox(QMessageBox::Retry, [] { WriteBytes(ResultsInView(), kResults); });
        const auto viewer = ShownViewer();
        QVERIFY(seen->shown);
        QCOMPARE(ListedRows(viewer.get()).size(), 5);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    void missingFileIgnoreGoesOnToTheCaption() {
        auto seen = AnswerNextMessageBox(QMessageBox::Ignore);
        const auto viewer = ShownViewer();
        QVERIFY(seen->shown);
        // Nothing was read, yet the caption names the file: Ignore skips only the step that
        // failed.
        QVERIFY(ListedRows(viewer.get()).isEmpty());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    void viewLastResultsOfEmptyFileSaysSoThenOpens() {
        // Empty is not missing: the file exists, so the load has nothing to report and the notice
        // comes from ShowLastSearchResults.
        WriteBytes(ResultsInView(), {});
        MainWindowStandIn mainWindow;
        mainWindow.show();
        auto seen = AnswerNextMessageBox(QMessageBox::Ok);
        QPointer<frmDisplay> viewer = viewer::ShowLastSearchResults(&mainWindow);
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("Results Not Found"));
        QCOMPARE(seen->text, QStringLiteral("No results file found."));
        QCOMPARE(seen->icon, QMessageBox::Information);
        QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(viewer->isVisible());
        // Only one of the two windows is up at a time: the main window hides behind the viewer and
        // returns when it closes.
        QVERIFY(!mainWindow.isVisible());
        QVERIFY(ListedRows(viewer).isEmpty());
        viewer->close();
        QVERIFY(mainWindow.isVisible());
        // The viewer is deleted from the event loop after close has returned, so this has to wait.
        QTRY_VERIFY(viewer.isNull());
    }

    void viewLastResultsOfMissingFileLeavesReportToTheLoad() {
        MainWindowStandIn mainWindow;
        auto seen = AnswerNextMessageBox(QMessageBox::Abort);
        QPointer<frmDisplay> viewer = viewer::ShowLastSearchResults(&mainWindow);
        QVERIFY(seen->shown);
        // The first box must be the load's own. Had the "Results Not Found" notice come up as
        // well, it would have been caught here with the wrong title.
        QCOMPARE(seen->title, QStringLiteral("MM Error - Save As"));
        QVERIFY(viewer->isVisible());
        viewer->close();
    }

    void viewLastResultsMenuEntryOpensTheViewer() {
        WriteBytes(ResultsInView(), kResults);
        MainWindowStandIn mainWindow;
        QMenu fileMenu;
        QAction* refresh = fileMenu.addAction(QStringLiteral("&Refresh File List"));
        // The second argument is the action the new entry is placed before, as the order checked
        // next shows.
        QAction* entry = viewer::AddViewLastSearchResults(&fileMenu, refresh, &mainWindow);
        QCOMPARE(fileMenu.actions(), (QList<QAction*>{entry, refresh}));
        QCOMPARE(entry->text(), QStringLiteral("&View Last Search Results"));
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        mainWindow.show();
        entry->trigger();
        auto* viewer = mainWindow.findChild<frmDisplay*>();
        QVERIFY(!viewer); // a window of its own, not a child of the main window
        QVERIFY(!mainWindow.isVisible());
        // The viewer is looked for among all top-level windows, since the entry returns no pointer
        // to it. Hidden ones are passed over, because an earlier viewer may still await deletion.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<frmDisplay*>(window); shown && shown->isVisible()) {
                viewer = shown;
            }
        }
        QVERIFY(viewer);
        QCOMPARE(ListedRows(viewer).size(), 5);
        viewer->close();
        QVERIFY(mainWindow.isVisible());
    }

    void loadTakesTheOpeningOptionsFromTheGlobals_data() {
        QTest::addColumn<bool>("useAssociation");
        QTest::newRow("association") << true;
        QTest::newRow("open with") << false;
    }
    void loadTakesTheOpeningOptionsFromTheGlobals() {
        QFETCH(bool, useAssociation);
        WriteBytes(ResultsInView(), kResults);
        globals.gblUseFileAssociations = useAssociation;
        // Quotes and a space are part of the value and must reach the text box as they are.
        globals.gblOpenWith = QStringLiteral("\"/opt/My Editor/ed\" --flag");
        const auto viewer = ShownViewer();
        QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->text(), globals.gblOpenWith);
        QCOMPARE(viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith0"))->isChecked(), useAssociation);
        // Both buttons are checked, so a load that sets neither or the wrong one fails in one of
        // the two cases.
        QCOMPARE(viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith1"))->isChecked(), !useAssociation);
    }

    void closeHandsOptionsOnAndShowsTheMainWindow() {
        WriteBytes(ResultsInView(), kResults);
        MainWindowStandIn mainWindow;
        mainWindow.show();
        QPointer<frmDisplay> viewer = viewer::ShowLastSearchResults(&mainWindow);
        viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->setText(QStringLiteral("kate -n"));
        viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith0"))->setChecked(true);
        Menu(viewer, "MenuFileClose")->trigger();
        QTRY_VERIFY(viewer.isNull());
        QVERIFY(mainWindow.isVisible());
        // The main window was shown again and not closed, which sets this way out apart from Exit.
        QCOMPARE(mainWindow.closes, 0);
        QCOMPARE(globals.gblOpenWith, QStringLiteral("kate -n"));
        QVERIFY(globals.gblUseFileAssociations);
        // The default is empty, so a text of 32 characters can only be one that was stored under
        // this key when the viewer closed.
        QCOMPARE(ReadIniString(QStringLiteral("General"), QStringLiteral("Found Text"), QString(), globals.gblIniFile)
                     .size(),
                 32);

        // The next showing starts with what this one left.
        viewer = viewer::ShowLastSearchResults(&mainWindow);
        QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->text(), QStringLiteral("kate -n"));
        QVERIFY(viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith0"))->isChecked());
        viewer->close();
    }

    void exitClosesTheMainWindowWithoutTheViewersUnload() {
        WriteBytes(ResultsInView(), kResults);
        MainWindowStandIn mainWindow;
        mainWindow.show();
        QPointer<frmDisplay> viewer = viewer::ShowLastSearchResults(&mainWindow);
        // These changes are made to be lost: after Exit the globals must still hold the values
        // from before.
        viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->setText(QStringLiteral("kate"));
        viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith0"))->setChecked(true);
        Menu(viewer, "MenuFileExit")->trigger();
        QCOMPARE(mainWindow.closes, 1);
        QTRY_VERIFY(viewer.isNull());
        QCOMPARE(globals.gblOpenWith, QStringLiteral("gedit"));
        QVERIFY(!globals.gblUseFileAssociations);
        // The default "none" comes back only when the key is absent, so nothing was stored on this
        // way out.
        QCOMPARE(ReadIniString(QStringLiteral("General"), QStringLiteral("Found Text"), QStringLiteral("none"),
                               globals.gblIniFile),
                 QStringLiteral("none"));
    }

    // Without a saved place the viewer opened with its corner at the screen's centre
    // under a window manager, partly off the screen, and kept that place.
    void firstShowingIsCentredAndWhole() {
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        const QRect screen = viewer->screen()->geometry();
        // Evaluated anew at each try, because a window manager may move the window after it is
        // shown. One pixel is allowed since QRect::center() rounds to whole pixels.
        const auto centred = [&viewer, screen] {
            const QRect frame = viewer->frameGeometry();
            return screen.contains(frame) && std::abs(frame.center().x() - screen.center().x()) <= 1 &&
                   std::abs(frame.center().y() - screen.center().y()) <= 1;
        };
        QTRY_VERIFY2(centred(), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                               .arg(viewer->frameGeometry().x())
                                               .arg(viewer->frameGeometry().y())
                                               .arg(viewer->frameGeometry().width())
                                               .arg(viewer->frameGeometry().height())));
    }

    // On a screen narrower than its least size (1024×768 at scale 2) the viewer's frame
    // ran past the screen's edges with its title bar above the top.
    void fitsASmallScreen() {
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        QVERIFY(QTest::qWaitForWindowExposed(viewer.get(), 30000));
        const QRect area = viewer->screen()->availableGeometry();
        // Both geometries are equal until the window manager has added its frame. Without the
        // first condition the test could pass on a window that has no title bar yet.
        QTRY_VERIFY2_WITH_TIMEOUT(viewer->frameGeometry() != viewer->geometry() &&
                                      area.contains(viewer->frameGeometry()),
                                  qPrintable(FrameText(viewer.get())), 30000);
    }

    void windowSpringsBackToItsMinimumSize() {
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        viewer->resize(100, 100);
        // The minimum holds for the frame as a whole, not for the area inside it.
        QCOMPARE(viewer->frameGeometry().size(), QSize(TwipsToPixels(7700), TwipsToPixels(5000)));
    }

    void listAndFrameFollowTheWindowSize_data() {
        QTest::addColumn<QSize>("size");
        // This width is below the least one of 7700 twips, so the window ends up wider than asked.
        // That is why the checks measure the central widget and not the size from the table.
        QTest::newRow("design") << QSize(TwipsToPixels(7605), TwipsToPixels(7980));
        QTest::newRow("large") << QSize(900, 700);
        QTest::newRow("minimum") << QSize(TwipsToPixels(7700), TwipsToPixels(5000));
    }
    void listAndFrameFollowTheWindowSize() {
        QFETCH(QSize, size);
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        viewer->resize(size);
        // Lets any resize and layout events still waiting be handled before geometry is read.
        QCoreApplication::processEvents();
        const QWidget* client = viewer->centralWidget();
        const auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        const auto* frame = viewer->findChild<QFrame*>(QStringLiteral("frameOptions"));
        // Leaves 8 pixels at the left, right and bottom, and 80 at the top for the options. A
        // client of 900 by 600 gives a list of 884 by 512, which ends at 592.
        QCOMPARE(list->geometry(), QRect(8, 80, client->width() - 16, client->height() - 88));
        QCOMPARE(frame->width(), client->width() - 16);
        // Nothing in the frame leaves it.
        for (const QWidget* child : frame->findChildren<QWidget*>()) {
            QVERIFY2(frame->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
    }

    void openLoadsTheChosenFile() {
        WriteBytes(ResultsInView(), kResults);
        const QString other = m_sandbox->Path(QStringLiteral("other results.txt"));
        // The first line is dropped from a chosen file as well, so only the path is listed.
        WriteBytes(other, "x\r\n/else/where.txt\r\n");
        const auto viewer = ShownViewer();
        auto answer = ChooseInNextFileDialog(other);
        Menu(viewer.get(), "MenuFileOpen")->trigger();
        QCOMPARE(ResultsInView(), other);
        QCOMPARE(ListedRows(viewer.get()), QStringList{"/else/where.txt"});
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + other);
    }

    void openShowsTheDataFolderAndTextFiles() {
        WriteBytes(ResultsInView(), kResults);
        const QString before = ResultsInView();
        const auto viewer = ShownViewer();
        QString folder;
        QString filter;
        auto answer = AnswerNextFileDialog([&](QFileDialog* dialog) {
            // absolutePath() ends without a slash while the data path has one, so it is added
            // before the two are compared.
            folder = dialog->directory().absolutePath() + u'/';
            filter = dialog->selectedNameFilter();
            // Cancelling must leave the results file, the rows and the caption as they were.
            dialog->reject();
        });
        Menu(viewer.get(), "MenuFileOpen")->trigger();
        QCOMPARE(folder, globals.gblDataPath);
        QCOMPARE(filter, QStringLiteral("Text Files (*.txt)"));
        QCOMPARE(ResultsInView(), before);
        QCOMPARE(ListedRows(viewer.get()).size(), 5);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + before);
    }

    void saveAsCopiesByteForByteAndRepointsTheResults() {
        // The length is given because the text starts with a NUL, at which the constructor would
        // otherwise stop. Four single bytes and the six of "no end" make 10. They cover a NUL, a
        // byte that is not UTF-8 and a last line without an end.
        const QByteArray awkward = kResults + QByteArray("\0\xff\r\nno end", 10);
        WriteBytes(ResultsInView(), awkward);
        const QString target = m_sandbox->Path(QStringLiteral("saved results.txt"));
        MainWindowStandIn mainWindow;
        QPointer<frmDisplay> viewer = viewer::ShowLastSearchResults(&mainWindow);
        const QStringList rowsBefore = ListedRows(viewer);
        auto answer = ChooseInNextFileDialog(target);
        Menu(viewer, "MenuFileSaveAs")->trigger();
        QCOMPARE(ReadBytes(target), awkward);
        QCOMPARE(ResultsInView(), target);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + target);
        // The copy has the same bytes, so the rows stay the same while the caption moves to the
        // new name.
        QCOMPARE(ListedRows(viewer), rowsBefore);

        // View Last Search Results now shows the saved file.
        viewer->close();
        // The QPointer is set to a second viewer; the first is closed and deletes itself.
        viewer = viewer::ShowLastSearchResults(&mainWindow);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + target);
        viewer->close();
    }

    void saveAsOverAnExistingFileAsks_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes") << QMessageBox::Yes;
    }
    void saveAsOverAnExistingFileAsks() {
        QFETCH(QMessageBox::StandardButton, answer);
        WriteBytes(ResultsInView(), kResults);
        const QString results = ResultsInView();
        const QString target = m_sandbox->Path(QStringLiteral("existing.txt"));
        WriteBytes(target, "keep me");
        const auto viewer = ShownViewer();
        auto chosen = ChooseInNextFileDialog(target);
        // Two answers wait at once: the file dialog takes the first, and the question about
        // overwriting, which follows the choice, takes this one.
        auto seen = AnswerNextMessageBox(answer);
        Menu(viewer.get(), "MenuFileSaveAs")->trigger();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("OVERWRITE?"));
        QCOMPARE(seen->text, QStringLiteral("Overwrite existing file?"));
        QCOMPARE(seen->icon, QMessageBox::Warning);
        QCOMPARE(seen->buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default, so a hasty Enter keeps the file.
        QCOMPARE(seen->defaultButton, QMessageBox::No);
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(ReadBytes(target), yes ? kResults : QByteArray("keep me"));
        QCOMPARE(ResultsInView(), yes ? target : results);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    }

    void saveAsFailureAnswers_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("repointed");
        QTest::addColumn<bool>("copied");
        QTest::newRow("abort") << QMessageBox::Abort << false << false;
        QTest::newRow("retry") << QMessageBox::Retry << true << true;
        // Ignore skips the copy but goes on to the next step: the results then point at a file
        // that does not exist.
        QTest::newRow("ignore") << QMessageBox::Ignore << true << false;
    }
    void saveAsFailureAnswers() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, repointed);
        QFETCH(bool, copied);
        // The results file disappears between load and Save As; Retry finds it back.
        WriteBytes(ResultsInView(), kResults);
        const QString results = ResultsInView();
        const auto viewer = ShownViewer();
        // Removed only after the load, so the viewer has rows to show but Save As has nothing to
        // copy from.
        QFile::remove(results);
        const QString target = m_sandbox->Path(QStringLiteral("copy.txt"));
        auto chosen = ChooseInNextFileDialog(target);
        // The file is put back whatever the answer is. If Abort or Ignore tried the copy again it
        // would succeed, and the check on the target would fail.
        auto seen = AnswerNextMessageBox(answer, [&] { WriteBytes(results, kResults); });
        Menu(viewer.get(), "MenuFileSaveAs")->trigger();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, QStringLiteral("MM Error - Save As"));
        QCOMPARE(seen->text, QStringLiteral("2 - No such file or directory"));
        QCOMPARE(ResultsInView(), repointed ? target : results);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
        QCOMPARE(QFile::exists(target), copied);
        if (copied) {
            QCOMPARE(ReadBytes(target), kResults);
        }
    }

    void ctrlAIsSaveAsWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("text box") << QStringLiteral("txtOpenWith");
        QTest::newRow("list") << QStringLiteral("List1");
    }
    void ctrlAIsSaveAsWhereverTheFocusIs() {
        QFETCH(QString, focus);
        WriteBytes(ResultsInView(), kResults);
        const auto viewer = ShownViewer();
        // Shortcuts work only in the active window, so it is activated before the key is sent.
        QApplication::setActiveWindow(viewer.get());
        QVERIFY(QTest::qWaitForWindowActive(viewer.get(), 30000));
        auto* focused = viewer->findChild<QWidget*>(focus);
        focused->setFocus();
        bool dialogShown = false;
        auto answer = AnswerNextFileDialog([&](QFileDialog* dialog) {
            // The accept mode tells the Save As dialog from the one for opening.
            dialogShown = dialog->acceptMode() == QFileDialog::AcceptSave;
            dialog->reject();
        });
        QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(dialogShown);
        // In a text box Ctrl+A normally selects everything. An empty selection shows that the menu
        // shortcut took the key first.
        QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->selectedText(), QString());
    }

    void copyToClipboard_data() {
        QTest::addColumn<qint64>("size"); // -1: no results file
        QTest::addColumn<bool>("tooLarge");
        // The limit itself is refused: 65534 bytes are copied and 65535 are not.
        QTest::newRow("largest copied") << qint64(65534) << false;
        QTest::newRow("smallest refused") << qint64(65535) << true;
        QTest::newRow("no results file") << qint64(-1) << false;
    }
    void copyToClipboard() {
        QFETCH(qint64, size);
        QFETCH(bool, tooLarge);
        QByteArray content;
        if (size >= 0) {
            // Pads the 69 bytes of kResults to the exact size, for example with 65465 letters for
            // 65534.
            content = kResults + QByteArray(size - kResults.size(), 'z');
            WriteBytes(ResultsInView(), content);
        }
        // Needed only for the case without a file, where the load reports an error. In the other
        // two it stays unused and is dropped before the next answer is set up, so that it cannot
        // take that box.
        auto loadError = AnswerNextMessageBox(QMessageBox::Abort);
        const auto viewer = ShownViewer();
        loadError.reset();
        // A known text, by which a refused copy that leaves the clipboard alone differs from one
        // that clears it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto seen = AnswerNextMessageBox(QMessageBox::Ok);
        Menu(viewer.get(), "MenuEditCopytoClipboard")->trigger();
        QCOMPARE(seen->shown, tooLarge);
        if (tooLarge) {
            QCOMPARE(seen->title, QStringLiteral("File Too Large"));
            QCOMPARE(seen->icon, QMessageBox::Critical);
            QCOMPARE(seen->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(seen->text, ResultsInView() + QStringLiteral(" is too large to read, it must be less than "
                                                                  "65,535 bytes and is 65535 bytes."));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        } else {
            // Without a results file the content is empty, so the copy is expected to clear the
            // clipboard and show no box.
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(content));
        }
    }

    void copyPutsTheFilesOwnBytesOnTheClipboard() {
        // Bytes that are no UTF-8 (a path of another encoding, a cut character) arrive as they are.
        const QByteArray content = kResults + QByteArray("/data/caf\xe9 \xff\xfe.txt\r\n  Found: \"\xc3\"\r\n");
        WriteBytes(ResultsInView(), content);
        const auto viewer = ShownViewer();
        Menu(viewer.get(), "MenuEditCopytoClipboard")->trigger();
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        QCOMPARE(copied->data(QStringLiteral("text/plain")), content);
        // This format promises UTF-8, so the bad bytes become U+FFFD here, while text/plain above
        // keeps them as they are.
        QCOMPARE(copied->data(QStringLiteral("text/plain;charset=utf-8")), QString::fromUtf8(content).toUtf8());
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(content));
    }

    void browseChoosesAProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expectedText");
        QTest::newRow("plain") << QStringLiteral("tools/ed") << QStringLiteral("%1");
        QTest::newRow("space") << QStringLiteral("My Tools/ed") << QStringLiteral("\"%1\"");
        // Nothing is chosen, so the text must stay. It has no %1, and arg() leaves such a text
        // unchanged.
        QTest::newRow("cancelled") << QString() << QStringLiteral("gedit");
    }
    void browseChoosesAProgram() {
        QFETCH(QString, program);
        QFETCH(QString, expectedText);
        WriteBytes(ResultsInView(), kResults);
        QString path;
        if (!program.isEmpty()) {
            path = m_sandbox->Path(program);
            QDir().mkpath(QFileInfo(path).path());
            WriteBytes(path, "#!/bin/sh\n");
            // The dialog opens on the filter for executables, so the file needs the permission to
            // count as one.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const auto viewer = ShownViewer();
        QString folder;
        QString filter;
        auto answer = AnswerNextFileDialog([&](QFileDialog* dialog) {
            folder = dialog->directory().absolutePath();
            filter = dialog->selectedNameFilter();
            // An empty path stands for a cancelled dialog.
            ChooseFile(dialog, path);
        });
        viewer->findChild<QPushButton*>(QStringLiteral("btnBrowse"))->click();
        QCOMPARE(folder, QStringLiteral("/usr/bin"));
        QCOMPARE(filter, QStringLiteral("Executable Files (*)"));
        QCOMPARE(viewer->findChild<QLineEdit*>(QStringLiteral("txtOpenWith"))->text(), expectedText.arg(path));
        // The opening mode stays as it was.
        QVERIFY(viewer->findChild<QRadioButton*>(QStringLiteral("optOpenWith1"))->isChecked());
    }

    // The dialogs opened at Qt's smallest size, the columns of their detail view cut:
    // each opens with every column whole beside the folder list, within the screen.
    void fileDialogsOpenWideEnoughForTheirColumns_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("open") << QStringLiteral("MenuFileOpen");
        QTest::newRow("save as") << QStringLiteral("MenuFileSaveAs");
        QTest::newRow("browse") << QStringLiteral("btnBrowse");
    }
    void fileDialogsOpenWideEnoughForTheirColumns() {
        QFETCH(QString, command);
        WriteBytes(ResultsInView(), kResults);
        // A folder of known names: the name column is as wide as the longest.
        const QString folder = m_sandbox->Path(QStringLiteral("results"));
        QDir().mkpath(folder);
        WriteBytes(folder + QStringLiteral("/results of the search in the archives.txt"), kResults);
        const auto viewer = ShownViewer();
        // Collects what went wrong inside the dialog, to be checked once the dialog is gone.
        QString cut;
        bool seen = false;
        auto answer = AnswerNextFileDialog([&](QFileDialog* dialog) {
            seen = true;
            dialog->setDirectory(folder);
            dialog->selectNameFilter(QStringLiteral("All Files (*)"));
            // Selecting a filter from code does not send this signal, which comes when a user
            // picks one. It is sent by hand so that whatever listens to it runs.
            emit dialog->filterSelected(QStringLiteral("All Files (*)"));
            dialog->setViewMode(QFileDialog::Detail);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            // The dialog reads folders in the background, and the columns can be measured only
            // once the one file is listed.
            QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) == 1, 10000);
            // Every column as wide as its title and its entries want.
            QHeaderView* header = view->header();
            // A stretched last column would fill the view and hide how much room the columns
            // really need.
            header->setStretchLastSection(false);
            header->resizeSections(QHeaderView::ResizeToContents);
            const int wanted = header->length();
            // The header's length is the sum of its columns: 620 in a view of 600 would cut the
            // last one by 20 pixels.
            if (wanted > view->viewport()->width())
                cut = QStringLiteral("columns %1 wide in a view of %2").arg(wanted).arg(view->viewport()->width());
            if (!viewer->screen()->availableGeometry().contains(dialog->frameGeometry()))
                cut = QStringLiteral("outside the screen");
            dialog->reject();
        });
        // Browse is a button and not an action, so Menu finds nothing for it and the click is used
        // instead.
        if (auto* action = Menu(viewer.get(), qPrintable(command)))
            action->trigger();
        else
            viewer->findChild<QPushButton*>(command)->click();
        // Without this a dialog that never opened would pass, since cut would be empty.
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    // "Executable Files" listed nothing at all: folders and programs must show.
    void browseListsWhatEachFilterPromises_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        // The folder is listed so that one can go into it; notes.txt is left out because it may
        // not be executed.
        QTest::newRow("executables") << QStringLiteral("Executable Files (*)")
                                     << QStringList{QStringLiteral("run"), QStringLiteral("tools")};
        QTest::newRow("all files") << QStringLiteral("All Files (*)")
                                   << QStringList{QStringLiteral("notes.txt"), QStringLiteral("run"),
                                                  QStringLiteral("tools")};
    }
    void browseListsWhatEachFilterPromises() {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        WriteBytes(ResultsInView(), kResults);
        const QString folder = m_sandbox->Path(QStringLiteral("programs"));
        QDir().mkpath(folder + QStringLiteral("/tools"));
        WriteBytes(folder + QStringLiteral("/run"), "#!/bin/sh\n");
        QFile::setPermissions(folder + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteBytes(folder + QStringLiteral("/notes.txt"), "text\n");
        const auto viewer = ShownViewer();
        QStringList seen;
        auto answer = AnswerNextFileDialog([&](QFileDialog* dialog) {
            dialog->setDirectory(folder);
            dialog->selectNameFilter(filter);
            emit dialog->filterSelected(filter);
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            // Counts only the rows below the folder shown. They are sorted because the dialog has
            // its own order, while the expected names are in alphabetical order.
            const auto names = [list] {
                QStringList names;
                for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                    names.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
                names.sort();
                return names;
            };
            // Both reading the folder and applying the filter take time, so the names are compared
            // until they match or 5 seconds are over.
            QTRY_COMPARE_WITH_TIMEOUT(names(), listed, 5000);
            seen = names();
            dialog->reject();
        });
        viewer->findChild<QPushButton*>(QStringLiteral("btnBrowse"))->click();
        // Also fails when the dialog never opened, because the list is then still empty.
        QCOMPARE(seen, listed);
    }
};

QTEST_MAIN(tst_frmDisplay)
#include "tst_frmDisplay.moc"
