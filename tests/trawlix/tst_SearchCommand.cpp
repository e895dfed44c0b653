// The Search command of the real main window: its menu entry and key, the options read
// from the window's boxes, and the real results viewer at the end.

#include "../ui/main/MainWindowControls.h"
#include "SearchTestSupport.h"
#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "trawlix/SearchCommand.h"
#include "ui/main/frmMain.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The ways a user can start a search; a column of the data table below.
enum class Trigger { Button, Key, Menu };

// Only a visible window counts, since a closed viewer may live on as a hidden widget. Returns null
// when there is none.
QMainWindow* OpenViewer() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmDisplay") && window->isVisible())
            return qobject_cast<QMainWindow*>(window);
    }
    return nullptr;
}

// Reads the rows through the model, so lines scrolled out of view are included. `viewer` must not
// be null and must contain List1.
QStringList ListedLines(const QMainWindow* viewer) {
    const QAbstractItemModel* model = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"))->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) lines.append(model->index(row, 0).data().toString());
    return lines;
}

} // namespace

// Lets a QVariant carry the enum, which addColumn and QFETCH need. It has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Trigger)

class tst_SearchCommand : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every data row, so each row gets a new sandbox and
    // a new window.
    void init();
    void cleanup();
    void entrySitsAboveTheSeparator();
    void searchFromTheWindow_data();
    void searchFromTheWindow();
    void emptyTermsBoxIsRefused();

private:
    void Start(Trigger trigger);

    // Declared before the window, so that it is also destroyed after it.
    std::unique_ptr<SearchSandbox> sandbox_;
    std::unique_ptr<frmMain> window_;
    SearchRun* run_ = nullptr;
};

// The globals are set before the window is built and loaded, so neither step works with values
// left by an earlier row.
void tst_SearchCommand::init() {
    sandbox_ = std::make_unique<SearchSandbox>();
    globals.gblIniFile = sandbox_->DataPath(QStringLiteral("trawlix.ini"));
    globals.gblFoldersFile = sandbox_->DataPath(QStringLiteral("folders.dat"));
    globals.gblDirectory = sandbox_->Tree();
    globals.gblFilePattern = QStringLiteral("*.*");
    window_ = std::make_unique<frmMain>();
    run_ = AddSearchCommand(window_.get());
    window_->Load();
    window_->activateWindow();
    // A shortcut fires only in the active window; without this wait the Ctrl+S row could send its
    // key to nothing.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void tst_SearchCommand::cleanup() {
    // Hidden viewers are collected too, or they would pile up from row to row. Deleting one widget
    // may delete another it owns; the QPointer to that one then turns null, and deleting null does
    // nothing.
    QList<QPointer<QWidget>> viewers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("frmDisplay")) viewers.append(window);
    }
    qDeleteAll(viewers);
    window_.reset();
    sandbox_.reset();
}

// Button and key go through real input events. The menu entry is triggered directly through its
// action, found by object name, without opening the menu.
void tst_SearchCommand::Start(Trigger trigger) {
    switch (trigger) {
    case Trigger::Button: QTest::mouseClick(btnSearch(window_.get()), Qt::LeftButton); break;
    case Trigger::Key: QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier); break;
    case Trigger::Menu: window_->findChild<QAction*>(QStringLiteral("MenuFileSearch"))->trigger(); break;
    }
}

void tst_SearchCommand::entrySitsAboveTheSeparator() {
    const QList<QAction*> entries = window_->fileMenu()->actions();
    const qsizetype separator = entries.indexOf(window_->MenuFileSeparator());
    // indexOf gives -1 for a missing separator and 0 for one at the top; both would put the index
    // of the entry above it out of range.
    QVERIFY(separator > 0);
    QAction* search = entries[separator - 1];
    QCOMPARE(search->objectName(), QStringLiteral("MenuFileSearch"));
    QCOMPARE(search->text(), QStringLiteral("&Search"));
    QCOMPARE(search->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(entries[separator - 2], window_->MenuFileEditHistory());
    QVERIFY(search->isEnabled() && search->isVisible());
}

// The first three rows search the same file with the same options and differ only in the trigger.
// The others all use the button and switch the boxes.
void tst_SearchCommand::searchFromTheWindow_data() {
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("showFoundText");
    QTest::addColumn<QStringList>("listed"); // after the path line; empty: nothing found
    QTest::addColumn<QString>("said");       // the first line of the message instead

    // The box holds "needle", yet the list shows it in upper case: that is how a term appears when
    // case is ignored, as in every row that expects this line.
    const QStringList found{QStringLiteral("  Found: \"NEEDLE\"")};
    QTest::newRow("button") << Trigger::Button << "a.txt" << QByteArray("a needle here\r\n") << false << false << false
                            << found << QString();
    QTest::newRow("Ctrl+S") << Trigger::Key << "a.txt" << QByteArray("a needle here\r\n") << false << false << false
                            << found << QString();
    QTest::newRow("menu entry") << Trigger::Menu << "a.txt" << QByteArray("a needle here\r\n") << false << false
                                << false << found << QString();
    QTest::newRow("subfolders") << Trigger::Button << "sub/b.txt" << QByteArray("needle") << true << false << false
                                << found << QString();
    // The only file written lies in "sub", so with the box off the search has no file to read. The
    // next row does read a file but finds nothing in it, hence its different message.
    QTest::newRow("subfolders off") << Trigger::Button << "sub/b.txt" << QByteArray("needle") << false << false << false
                                    << QStringList() << QStringLiteral("No files found");
    // Only the capital N differs from the term, so the box alone decides that nothing is found.
    QTest::newRow("case sensitive") << Trigger::Button << "a.txt" << QByteArray("a Needle here") << false << true
                                    << false << QStringList() << QStringLiteral("No search terms were found.");
    QTest::newRow("show found text") << Trigger::Button << "a.txt" << QByteArray("a needle here\r\n") << false << false
                                     << true << QStringList{QStringLiteral("  Line: 1     a needle here")} << QString();
}

void tst_SearchCommand::searchFromTheWindow() {
    QFETCH(Trigger, trigger);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, subFolders);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, showFoundText);
    QFETCH(QStringList, listed);
    QFETCH(QString, said);

    // File and boxes are set before Start(), because the run takes its options from the boxes.
    sandbox_->Write(file, content);
    txtSearchTerms(window_.get())->setPlainText(QStringLiteral("needle"));
    chkSearchSubFolders(window_.get())->setChecked(subFolders);
    chkCaseSensitive(window_.get())->setChecked(caseSensitive);
    chkShowFoundText(window_.get())->setChecked(showFoundText);
    // The spy and the script must exist before the start: a signal sent earlier would not be
    // counted, and a message box would wait with nobody to answer it.
    QSignalSpy finished(run_, &SearchRun::finished);
    MessageBoxScript script({QMessageBox::Ok});
    Start(trigger);
    // Keeps the event loop turning until the run reports its end, or fails after kRunTimeout.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeout);

    if (listed.isEmpty()) {
        QCOMPARE(script.Seen().size(), 1);
        // Section 0 to 0 is the text before the first line break, so any details that follow it
        // are not compared.
        QCOMPARE(script.Seen()[0].text.section(QLatin1Char('\n'), 0, 0), said);
        QVERIFY(window_->isVisible());
        QCOMPARE(OpenViewer(), nullptr);
        return;
    }
    QVERIFY(script.Seen().isEmpty());
    QMainWindow* viewer = OpenViewer();
    QVERIFY(viewer != nullptr);
    // The two outcomes exclude each other: with results the viewer replaces the main window, with
    // a message the main window stays and no viewer opens.
    QVERIFY(!window_->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Found Text - ") + ResultsInView());
    // For the "button" row this makes two lines: the full path of a.txt, then the indented line
    // for the term.
    QCOMPARE(ListedLines(viewer), QStringList{sandbox_->Tree(file)} + listed);
}

void tst_SearchCommand::emptyTermsBoxIsRefused() {
    // The file would match "needle", so the refusal can only come from the empty box.
    sandbox_->Write(QStringLiteral("a.txt"), "needle");
    txtSearchTerms(window_.get())->clear();
    QSignalSpy finished(run_, &SearchRun::finished);
    MessageBoxScript script({QMessageBox::Ok});
    Start(Trigger::Key);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kRunTimeout);
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen()[0].text, QStringLiteral("No Search Terms Found"));
    QCOMPARE(script.Seen()[0].icon, QMessageBox::Critical);
    QVERIFY(window_->isVisible());
    // The refusal has to come before any results file is created.
    QVERIFY(!QFileInfo::exists(ResultsInView()));
}

QTEST_MAIN(tst_SearchCommand)
#include "tst_SearchCommand.moc"
