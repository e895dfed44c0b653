/*
 * Starts the real main window inside the test process, works it with clicks, keys and menu
 * actions, and checks both what it shows and what it leaves on disk. init() gives each test a
 * fresh temporary folder and points the home, data and runtime variables at it; StartProgram()
 * then resolves the data paths into the globals, loads the settings and shows the window. A
 * typical test prepares files, starts the program, acts, closes or restarts it, and reads the
 * settings, terms or folder history back. The globals and the environment belong to the whole
 * process and outlast each test, so paths taken from the globals hold only once the data locations
 * have been resolved in the current test.
 */
#include "../WindowFit.h"
#include "MainWindowControls.h"
#include "ui/main/BoxText.h"
#include "ui/main/FileList.h"
#include "ui/main/FolderList.h"
#include "ui/main/SessionEnd.h"
#include "ui/main/TextFileEditor.h"
#include "ui/main/frmMain.h"

#include "app/FocusScrollArea.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/InstanceHandOver.h"
#include "app/LosslessText.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "platform/SingleInstance.h"
#include "platform/Volumes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives a marker instead of an empty array, so a comparison can
    // tell a file that was not written from one written empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Missing parent folders are made first, so a test can write into the data folder before the
// program has created it. Empty data succeeds too, since 0 bytes written equals a size of 0.
[[nodiscard]] bool WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Answers the next modal window (message box, file dialog, editor) once it is up.
void AnswerModal(std::function<void(QWidget*)> answer) {
    // Must be called before the action that opens the modal window, because that action returns
    // only after the window has closed. The timer is on the heap since this function returns long
    // before the answer is given.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before answering: the answer may open a further modal window with an event
            // loop of its own, and a timer still running would fire there and answer that one as
            // well.
            timer->stop();
            // Deleted later and not at once, because the timer is the sender of the signal being
            // handled here.
            timer->deleteLater();
            // Runs inside the modal window's event loop while the test waits in the call that
            // opened it, so an answer may capture the test's local variables by reference.
            answer(modal);
        }
    });
    timer->start(20);
}

// The texts of the drop-down list in order. What is typed in the edit line is not an item and does
// not appear here.
QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items.append(box->itemText(i));
    return items;
}

} // namespace

// The main window driven as a user would, each test in a home and data folder of its own.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so that on destruction the window goes first and its folder
    // after it; cleanup() keeps the same order.
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<frmMain> window_;
    QString home_; // ends in "/"

    // Start-up as the program does it, up to the main window on screen; false when it
    // did not get there.
    [[nodiscard]] bool StartProgram() {
        // The globals survive from one test to the next in this process, so the options set here
        // are put back to off first. Otherwise a tick made in one test could still be on when the
        // next one starts without a settings file.
        SetProgramIdentity();
        globals.gblShowQuickStart = false;
        globals.gblUseFileAssociations = false;
        globals.gblSearchDocuments = false;
        globals.gblWholeWords = false;
        // Depends on the environment variables set by init(), and comes before the settings are
        // loaded and the window is built, since both work with the paths it puts into the globals.
        // Tests that prepare a settings, terms or history file make this call themselves
        // beforehand, because until then the globals still name the previous test's folder.
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        Settings::Load();
        window_ = std::make_unique<frmMain>();
        window_->Load();
        // Half a minute is only the upper limit for a slow display; the wait ends as soon as the
        // window is exposed.
        return QTest::qWaitForWindowExposed(window_.get(), 30000);
    }
    void CloseProgram() {
        // Closing comes before destroying, because the tests expect the files to be saved when
        // this returns. Resetting the pointer alone, as cleanup() does, does not send the window a
        // close event.
        window_->close();
        window_.reset();
    }
    // The window is destroyed and a new one is built, so pointers to the old window or its
    // controls are dangling afterwards and have to be taken from window_ again.
    [[nodiscard]] bool Restart() {
        CloseProgram();
        return StartProgram();
    }
    // Creates the folder, with parents as in "a/inner", and returns its path ending in a slash,
    // the form in which the folder list and the history hold folders.
    QString Folder(const QString& name) {
        QDir().mkpath(home_ + name);
        return home_ + name + QLatin1Char('/');
    }
    // Another process starting as the program would, answering the question with `answer`.
    // False when it did not end within half a minute.
    [[nodiscard]] static bool SecondStart(const QString& socket, const char* answer, int* exitCode) {
        // The helper ends with 0 when it handed over and 1 when it would go on starting. A helper
        // that crashed is reported as -1, so that it is not taken for either.
        QProcess second;
        second.start(QStringLiteral(INSTANCE_HELPER), {socket, QString::fromLatin1(answer)});
        // Waits with this process's event loop running and not with QProcess's blocking wait: the
        // instance being asked lives in this very process and can answer the helper's connection
        // only while events are handled.
        const bool ended = QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 30000);
        *exitCode = second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
        return ended;
    }
    static QString Describe(const QRect& frame, const QRect& area) {
        return QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height());
    }
    // True once the window manager has framed the window (at once without a manager).
    static bool FramedOrNoManager(const QWidget* window) {
        // The offscreen platform has no window manager, so there is no frame to wait for.
        // Elsewhere a frame size equal to the inner size means the frame has not been added yet,
        // and positions and outer sizes read at that moment would be wrong.
        return QGuiApplication::platformName() == QLatin1String("offscreen") ||
               window->frameGeometry().size() != window->size();
    }
    // True once the window manager has carried out `state` (at once without a manager):
    // a maximised window has left its normal size, a minimised one is off the screen.
    static bool StateReached(const QWidget* window, Qt::WindowStates state, const QRect& normal) {
        // `normal` must be the outer frame taken before the state was changed. Under a real
        // manager the change arrives some time after the request, so callers poll this.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
        if (state & Qt::WindowMaximized) return window->frameGeometry().size() != normal.size();
        if (state & Qt::WindowMinimized) return !window->windowHandle()->isExposed();
        return true;
    }
    // Where each of the main window's controls lies, always in the same order.
    QList<QRect> ControlPlaces() const {
        // Each rectangle is relative to the control's own parent, which is enough here: two lists
        // are compared place by place, and the fixed order of names makes the same index mean the
        // same control.
        QList<QRect> places;
        for (const char* name :
             {"lblDrives", "Drv_DriveList", "lblFolders", "cmbFolders", "Dir1", "lblFiles", "txtFileMask", "File1",
              "lblSearchTerms", "btnImportTerms", "txtSearchTerms", "frameOptions", "chkSearchSubFolders",
              "chkCaseSensitive", "chkShowFoundText", "Label1", "btnSearch"})
            places.append(Named<QWidget>(window_.get(), name)->geometry());
        return places;
    }
    // Built anew at each call because the data path changes with every test; it is right only
    // after the data locations have been resolved.
    QString TermsPath() const { return globals.gblDataPath + QStringLiteral("terms.txt"); }

    // False when the folder list has no such entry.
    [[nodiscard]] bool ClickFolderEntry(const QString& path) {
        // Entries are found by the full path stored with them and not by the text on show, so a
        // parent entry such as "/" can be picked as surely as a subfolder.
        FolderList* list = Dir1(window_.get());
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == path) {
                // An item view takes its mouse events on the viewport, and the entry's rectangle
                // is given in the viewport's coordinates, so the click has to go there and not to
                // the list itself.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                // Leaves the loop right after the click, since opening a folder refills the list
                // and the rows counted so far no longer apply.
                return true;
            }
        }
        return false;
    }

private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        home_ = root_->filePath(QStringLiteral("home/"));
        QDir().mkpath(home_);
        QDir().mkpath(root_->filePath(QStringLiteral("run")));
        // A runtime folder has to be open to its owner alone; Qt does not accept one with wider
        // permissions.
        QFile::setPermissions(root_->filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set before any program code runs in the test, so that home, settings and socket all land
        // in the temporary folder and the user's own files stay untouched.
        qputenv("HOME", home_.toUtf8());
        qputenv("XDG_DATA_HOME", root_->filePath(QStringLiteral("share")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", root_->filePath(QStringLiteral("run")).toUtf8());
        // The window changes the current folder of the whole process, so each test begins from a
        // known one.
        QDir::setCurrent(root_->path());
    }
    void cleanup() {
        // The window goes while its folders still exist. Then the process leaves the temporary
        // folder, which it may be standing in, and only after that is the folder removed.
        window_.reset();
        QDir::setCurrent(QStringLiteral("/"));
        root_.reset();
    }

    // The scrolled controls' area follows the focus; a window closed with the focus on
    // one of them must not call back into the area as its controls go (the sanitizer
    // build reports such a call).
    void closingWithTheFocusOnAScrolledControl() {
        QWidget window;
        auto* content = new QWidget;
        auto* box = new QLineEdit(content);
        auto* area = new FocusScrollArea(content, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        box->setFocus();
        // Without the focus really on the box, the deletion below would not go through the case
        // under test.
        QTRY_VERIFY(box->hasFocus());
        // Deleted by hand while the window is still up and the box holds the focus. Nothing is
        // compared afterwards: the test passes when the deletion runs through without a crash or a
        // sanitizer report.
        delete area;
    }
    void firstStartOpensCentredOnTheHomeFolderWithEmptyBoxes() {
        QVERIFY(WriteFile(home_ + QStringLiteral("a.txt"), "x"));
        // There to show that names beginning with a dot are left out: the list and its count below
        // know only a.txt.
        QVERIFY(WriteFile(home_ + QStringLiteral(".hidden"), "x"));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        QCOMPARE(w->windowTitle(), QStringLiteral("Trawlix"));
        const QRect screen = w->screen()->geometry();
        const QSize outer = w->frameGeometry().size();
        // The halves are rounded down separately, as the window does it. For a screen 1024 wide
        // and a window 511 wide that gives 512 - 255 = 257, whereas halving the difference would
        // give 256.
        QCOMPARE(w->pos(), QPoint(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2));
        QCOMPARE(w->width(), 510);
        QCOMPARE(Dir1(w)->path(), home_);
        QCOMPARE(QDir::currentPath() + QLatin1Char('/'), home_);
        QCOMPARE(File1(w)->fileNames(), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (1)"));
        QCOMPARE(txtFileMask(w)->text(), QStringLiteral("*.*"));
        QCOMPARE(w->input().termsText, QString());
        // With no history yet the folder box stays wholly empty, although the home folder is
        // already open in the list beside it.
        QCOMPARE(cmbFolders(w)->count(), 0);
        QCOMPARE(cmbFolders(w)->currentText(), QString());
        QVERIFY(!chkSearchSubFolders(w)->isChecked());
        QVERIFY(!chkCaseSensitive(w)->isChecked());
        QVERIFY(!chkShowFoundText(w)->isChecked());
        QVERIFY(!w->helpMenu()->menuAction()->isVisible()); // no entries yet
    }

    // Each row closes the window in another state. What has to come back is the normal frame from
    // before the change, not the maximised or minimised one.
    void everyPersistedValueSurvivesARestart_data() {
        QTest::addColumn<int>("state");
        QTest::newRow("normal") << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("minimised") << int(Qt::WindowMinimized);
    }
    void everyPersistedValueSurvivesARestart() {
        QFETCH(int, state);
        const QString docs = Folder(QStringLiteral("docs"));
        QVERIFY(WriteFile(docs + QStringLiteral("x.txt"), "x"));
        // Two files of which the mask *.log lets only one through, so the list after the restart
        // shows that the mask was applied and not merely put back in its box.
        QVERIFY(WriteFile(docs + QStringLiteral("y.log"), "y"));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        Dir1(w)->setPath(docs);
        txtFileMask(w)->setText(QStringLiteral("*.log"));
        w->setGeometry(40, 50, 600, 520);
        // The window manager places and frames the window in its own time. Taking the frame below
        // before both are done would record a rectangle that the restart is not meant to restore.
        QTRY_VERIFY_WITH_TIMEOUT(FramedOrNoManager(w) && w->geometry() == QRect(40, 50, 600, 520), 30000);
        const QRect normal = w->frameGeometry();
        // Leading and trailing blanks, a no-break space, a tab and empty lines at the end:
        // whatever is trimmed or converted on saving or loading shows up as a difference.
        const QString terms = QStringLiteral(u"  alpha \n\u00a0beta\tgamma\n\n");
        txtSearchTerms(w)->setPlainText(terms);
        chkCaseSensitive(w)->setChecked(true);
        w->setWindowState(Qt::WindowStates(state));
        // Waits until the state is really reached, so that the window is closed out of that state
        // and not on its way to it.
        QTRY_VERIFY_WITH_TIMEOUT(StateReached(w, Qt::WindowStates(state), normal), 30000);

        QVERIFY(Restart());
        w = window_.get();
        QCOMPARE(Dir1(w)->path(), docs);
        QCOMPARE(txtFileMask(w)->text(), QStringLiteral("*.log"));
        QCOMPARE(File1(w)->fileNames(), QStringList{QStringLiteral("y.log")});
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (1)"));
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry(), normal, 30000);
        // The program reopens in the normal state even when it was closed maximised or minimised.
        QCOMPARE(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowStates());
        QCOMPARE(w->input().termsText, terms);
        // The folder that was open on closing has joined the history, which was empty before.
        QCOMPARE(Items(cmbFolders(w)), QStringList{docs});
        // The case tick is deliberately expected to be off again: it is not among the values kept
        // between runs.
        QVERIFY(!chkCaseSensitive(w)->isChecked());
        QCOMPARE(ReadIniString(QStringLiteral("General"), QStringLiteral("Use File Associations"), QString(),
                               globals.gblIniFile),
                 QStringLiteral("FALSE"));
    }

    // Any stored value gives a window wholly inside the screen's free area, title bar
    // included, at once: a huge size used to give a 32767-pixel window that ate memory
    // until killed, and a centred first start on a small screen put the title bar above it.
    void everyStoredPlaceFitsTheScreen_data() {
        QTest::addColumn<QString>("stored"); // null: nothing stored
        // A null string means that no value is written at all, which is a different case from a
        // stored value that makes no sense.
        QTest::newRow("nothing stored") << QString();
        QTest::newRow("huge") << QStringLiteral("00000000000000009999999999999999");
        QTest::newRow("200,000-twip sides") << QStringLiteral("00000000000000000020000000200000");
        // The rows read as four fields of eight characters, place first and size after, in twips.
        // At 15 twips a pixel, "00001500" is 100 pixels and "00003000" is 200.
        QTest::newRow("zero") << QStringLiteral("00000000000000000000000000000000");
        QTest::newRow("short") << QStringLiteral("00001500");
        QTest::newRow("below the minimum") << QStringLiteral("00001500000015000000300000003000");
        QTest::newRow("negative place") << QStringLiteral("-0015000-00150000000765000006840");
        QTest::newRow("negative size") << QStringLiteral("00001500000015000-9999990-999999");
        QTest::newRow("off screen") << QStringLiteral("09999999099999990000765000006840");
        // A place of 0, 0 and a size of 7650 by 99000 twips, which is 510 by 6600 pixels: a usual
        // width with a height no ordinary screen has room for.
        QTest::newRow("taller than the screen") << QStringLiteral("00000000000000000000765000099000");
    }
    void everyStoredPlaceFitsTheScreen() {
        QFETCH(QString, stored);
        // The settings file has to hold the value before the window is built, and its path is
        // known only after these two calls. StartProgram() makes them again and arrives at the
        // same paths.
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        if (!stored.isNull())
            WriteIniString(QStringLiteral("General"), QStringLiteral("Trawlix"), stored, globals.gblIniFile);
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QRect area = w->screen()->availableGeometry();
        // Both conditions are needed: before the frame is added the frame rectangle equals the
        // inner one, and it could lie inside the area while the title bar to come would stick out.
        QTRY_VERIFY2_WITH_TIMEOUT(FramedOrNoManager(w) && area.contains(w->frameGeometry()),
                                  qPrintable(Describe(w->frameGeometry(), area)), 30000);
    }

    // The first start arranges the controls for the window's real outer size, as a
    // restart at that size does (the frame was once left out of the height).
    void firstStartLaysOutAsARestartAtTheSameSize() {
        QVERIFY(StartProgram());
        const QRect area = window_->screen()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(FramedOrNoManager(window_.get()) && area.contains(window_->frameGeometry()), 30000);
        const QSize outer = window_->frameGeometry().size();
        // Taken only once the frame is there and the window has settled, so these are the places
        // for its final outer size.
        const QList<QRect> first = ControlPlaces();
        QVERIFY(Restart());
        // The restarted window must first have the same outer size again; comparing the controls
        // earlier would measure another window size and not another layout.
        QTRY_VERIFY2_WITH_TIMEOUT(FramedOrNoManager(window_.get()) && window_->frameGeometry().size() == outer,
                                  qPrintable(Describe(window_->frameGeometry(), QRect(QPoint(), outer))), 30000);
        QCOMPARE(ControlPlaces(), first);
    }

    // On a screen smaller than the window's least size (1024×768 at scale 2) the Search
    // button lay below the window's edge: Tab reaches every control and each one is
    // shown whole when it has the focus.
    void everyControlIsReachedAndShownWhenFocused() {
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QRect area = w->screen()->availableGeometry();
        QTRY_VERIFY_WITH_TIMEOUT(FramedOrNoManager(w) && area.contains(w->frameGeometry()), 30000);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, 30000));
        // Begins at the first control of the Tab order, so that the names gathered below can be
        // compared with one fixed list.
        Drv_DriveList(w)->setFocus(Qt::TabFocusReason);
        QStringList reached;
        // The limit only keeps a broken Tab chain from looping for ever. The round has eleven
        // stops and ends when Tab comes back to a name already seen.
        for (int step = 0; step < 20; ++step) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused != nullptr);
            // The focus may sit on an inner part without a name of its own, so the nearest named
            // ancestor stands for the control.
            QWidget* named = focused;
            while (named != nullptr && named->objectName().isEmpty()) named = named->parentWidget();
            QVERIFY(named != nullptr);
            if (reached.contains(named->objectName())) break;
            reached.append(named->objectName());
            // Checked on the widget holding the focus at the moment it holds it, since the
            // scrolled area brings a control into view only when the focus reaches it.
            QVERIFY2(ShownWhole(focused), qPrintable(named->objectName() + QStringLiteral(" is cut off")));
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        // Compares names and order together, so a control that Tab skips fails here just as one
        // reached out of turn does.
        QCOMPARE(reached, (QStringList{"Drv_DriveList", "cmbFolders", "Dir1", "txtFileMask", "File1", "btnImportTerms",
                                       "txtSearchTerms", "chkSearchSubFolders", "chkCaseSensitive", "chkShowFoundText",
                                       "btnSearch"}));
    }

    void windowNeverGetsSmallerThanTheMinimum() {
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        // Stores a size of 3000 by 3000 twips, 200 by 200 pixels, well below the least size
        // expected next.
        WriteIniString(QStringLiteral("General"), QStringLiteral("Trawlix"),
                       QStringLiteral("00001500000015000000300000003000"), globals.gblIniFile);
        // 6700 / 15 is 446.67 and 7000 / 15 is 466.67, hence 447 by 467 below. Rounding down would
        // leave the window a little smaller than the minimum in twips.
        QVERIFY(StartProgram());
        // 6700 × 7000 twips, rounded up to whole pixels, for the outer size.
        QTRY_COMPARE(window_->frameGeometry().size(), QSize(447, 467));
        // resize() sets the inner size while the minimum is meant for the outer one, so the
        // frame's share is taken off before each resize. It is 0 by 0 where no frame is drawn.
        const QSize frame = window_->frameGeometry().size() - window_->size();
        window_->resize(QSize(800, 700) - frame);
        QTRY_COMPARE(window_->frameGeometry().size(), QSize(800, 700));
        window_->resize(QSize(100, 800) - frame);
        // Each side is held on its own: the width stops at 447 while the height follows the
        // request to 800.
        QTRY_COMPARE(window_->frameGeometry().size(), QSize(447, 800));
        // The Search button has to end inside the window's content after the width was held back
        // too.
        QVERIFY(btnSearch(window_.get())->geometry().bottom() < window_->centralWidget()->height());
    }

    // At the size of a first start the Search button covered the last lines of the
    // note under Show Found Text.
    void noteStaysClearOfTheSearchButton_data() {
        QTest::addColumn<QSize>("outer"); // empty: as a first start opens
        QTest::newRow("first start") << QSize();
        QTest::newRow("smallest") << QSize(447, 467);
        QTest::newRow("tall") << QSize(447, 900);
        QTest::newRow("large") << QSize(1000, 800);
    }
    void noteStaysClearOfTheSearchButton() {
        QFETCH(QSize, outer);
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        // A default QSize is invalid, which is how the first row asks for the window to be left as
        // it opened.
        if (outer.isValid()) {
            w->resize(outer - (w->frameGeometry().size() - w->size()));
            QTRY_COMPARE(w->frameGeometry().size(), outer);
        }
        const QString note = QStringLiteral("This option could slow the search process (particularly if you are "
                                            "searching for many terms and/or files at once AND there are many "
                                            "found terms.)");
        // The label is searched for by a piece of its text inside the options frame, because only
        // the words identify it here.
        QLabel* label = nullptr;
        for (QLabel* candidate : frameOptions(w)->findChildren<QLabel*>())
            if (candidate->text().contains(QStringLiteral("This option"))) label = candidate;
        QVERIFY(label);
        // Moved into the central widget's coordinates, as the label sits inside the frame and its
        // own position could not be compared with the button's.
        const QRect inClient(label->mapTo(w->centralWidget(), QPoint()), label->size());
        QVERIFY2(!inClient.intersects(btnSearch(w)->geometry()), "the note lies under the Search button");
        // Lays the text out again at the label's width with practically unlimited height. The
        // height this needs must not exceed the height the label has, or lines at the end would be
        // lost.
        const QRect needed = label->fontMetrics().boundingRect(
            QRect(0, 0, label->width(), 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
        QVERIFY2(needed.height() <= label->height(), "the note's text is cut off");
        // The note may be shortened to fit, but then its full wording has to be in the tool tip.
        QVERIFY(label->text().trimmed() == note || label->toolTip() == note);
        // Its first line still starts beside the check box, not under it.
        const QString firstWord = label->text().trimmed().section(QLatin1Char(' '), 0, 0);
        // The first line is pushed to the right by blanks at the start of the text, so the width
        // of everything before the first word is measured and added to the label's left edge. With
        // six blanks, for example, it is the width of those six in the label's font.
        const qreal firstWordLeft =
            QFontMetricsF(label->font()).horizontalAdvance(label->text().left(label->text().indexOf(firstWord)));
        QVERIFY2(label->x() + firstWordLeft > chkShowFoundText(w)->geometry().right(),
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(label->x())
                                .arg(firstWordLeft)
                                .arg(chkShowFoundText(w)->geometry().right())
                                .arg(label->font().pointSizeF())));
    }

    void foldersOpenByClickEnterAndFolderBox() {
        const QString a = Folder(QStringLiteral("a"));
        const QString inner = Folder(QStringLiteral("a/inner"));
        QVERIFY(WriteFile(a + QStringLiteral("one.txt"), "1"));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();

        // One click is enough to open an entry. The folder box, the file list with its count and
        // the process's current folder must all follow.
        QVERIFY(ClickFolderEntry(a));
        QCOMPARE(Dir1(w)->path(), a);
        QCOMPARE(cmbFolders(w)->currentText(), a);
        QCOMPARE(File1(w)->fileNames(), QStringList{QStringLiteral("one.txt")});
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (1)"));
        QCOMPARE(QDir::currentPath() + QLatin1Char('/'), a);

        Dir1(w)->setFocus();
        QTest::keyClick(Dir1(w), Qt::Key_Up); // moves the selection to the parent only
        QCOMPARE(Dir1(w)->path(), a);
        QTest::keyClick(Dir1(w), Qt::Key_Return);
        QCOMPARE(Dir1(w)->path(), home_);

        // Typing into the box opens nothing yet; the Enter sent to its edit line does. The inner
        // folder is empty, which gives the count of 0 below.
        cmbFolders(w)->setEditText(inner);
        QTest::keyClick(cmbFolders(w)->lineEdit(), Qt::Key_Return);
        QCOMPARE(Dir1(w)->path(), inner);
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (0)"));

        QVERIFY(ClickFolderEntry(QStringLiteral("/"))); // a parent entry goes up
        QCOMPARE(Dir1(w)->path(), QStringLiteral("/"));
    }

    void folderBoxFocusLossOpensAndActivationSelectsTheWholePath() {
        const QString a = Folder(QStringLiteral("a"));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        QLineEdit* box = cmbFolders(w)->lineEdit();
        box->setFocus();
        box->setText(a);
        // No Enter is pressed: taking the focus away from the box is what opens the typed folder.
        btnSearch(w)->setFocus();
        QCOMPARE(Dir1(w)->path(), a);

        // A second window takes the activation away, so that the main window can be activated
        // again below.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!w->isActiveWindow());
        // Clears any selection left from before, so the one found afterwards can only come from
        // the activation.
        box->deselect();
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        QTRY_COMPARE(box->selectedText(), a);
        // With the whole path selected, a cursor at 0 means that the selection runs backwards from
        // the end, which keeps the start of a long path in view.
        QCOMPARE(box->cursorPosition(), 0);
    }

    void folderPickedFromTheHistoryOpens() {
        const QString a = Folder(QStringLiteral("a"));
        const QString b = Folder(QStringLiteral("b"));
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        // Written before the start, since the history is read while the window loads.
        QVERIFY(WriteFile(globals.gblFoldersFile, (a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n")).toUtf8()));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        QCOMPARE(Items(cmbFolders(w)), (QStringList{a, b}));
        // With a history present the box shows the folder that is open, not the first entry of the
        // list.
        QCOMPARE(cmbFolders(w)->currentText(), home_);
        cmbFolders(w)->setCurrentIndex(1); // what a pick in the drop-down list does
        // Setting the index from code does not emit this signal, which Qt keeps for a choice made
        // by the user, so the test sends it itself.
        emit cmbFolders(w)->activated(1);
        QCOMPARE(Dir1(w)->path(), b);
    }

    void typedNonFolderIsKeptInTheBoxThenDroppedAtNextLoad() {
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QString bogus = home_ + QStringLiteral("no such folder");
        cmbFolders(w)->setEditText(bogus);
        QTest::keyClick(cmbFolders(w)->lineEdit(), Qt::Key_Return);
        // Text that names no folder changes nothing but the box: the folder list and the file list
        // stay where they were.
        QCOMPARE(Dir1(w)->path(), home_);
        QCOMPARE(cmbFolders(w)->currentText(), bogus);
        QCOMPARE(File1(w)->folder(), home_);

        CloseProgram();
        // The history takes the text of the box as typed, while the settings take the folder
        // really open. The two differ here, and this is why the entry reaches the file at all.
        QCOMPARE(ReadAll(globals.gblFoldersFile), (bogus + QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(ReadIniString(QStringLiteral("General"), QStringLiteral("Directory"), QString(), globals.gblIniFile),
                 home_);
        QVERIFY(StartProgram());
        // Loading leaves out entries that are no folders, so nothing is offered although the file
        // still had one line.
        QCOMPARE(cmbFolders(window_.get())->count(), 0);
    }

    // A folder whose name is not valid UTF-8 was listed but could not be opened.
    void folderNamedInAnotherCodePageOpensFromTheList() {
        // The last byte is an accented letter in Latin-1 but an unfinished sequence in UTF-8, so
        // the name cannot go through an ordinary QString and come back the same.
        const QByteArray name("caf\xe9");
        const QByteArray folder = QFile::encodeName(home_) + name;
        // Made with the system call on raw bytes, because Qt's file functions take a QString and
        // would encode the name anew.
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QByteArray inside = folder + "/x.txt";
        FILE* made = std::fopen(inside.constData(), "w");
        QVERIFY(made != nullptr);
        std::fclose(made);
        QVERIFY(StartProgram());
        Dir1(window_.get())->setPath(home_);
        // The lossless decoding gives the form in which the list holds such a path, one that can
        // be turned back into the same bytes.
        const QString listed = DecodeLossless(folder + '/');
        QVERIFY(ClickFolderEntry(listed));
        QCOMPARE(Dir1(window_.get())->path(), listed);
        QCOMPARE(File1(window_.get())->fileNames(), QStringList{QStringLiteral("x.txt")});
        // Asks the system for the current folder in bytes; comparing through Qt's own decoding
        // could hide a byte that had been replaced.
        char here[4096];
        QVERIFY(::getcwd(here, sizeof here) != nullptr);
        QCOMPARE(QByteArray(here), folder);
    }

    // Folders whose names differ only in case are two folders here: both stay.
    void historyKeepsFoldersThatDifferOnlyInCase() {
        const QString lower = Folder(QStringLiteral("alpha"));
        const QString upper = Folder(QStringLiteral("Alpha"));
        const QString beta = Folder(QStringLiteral("beta"));
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        // Out of order on purpose, with both kinds of line end, one folder given twice and one
        // that does not exist.
        QVERIFY(
            WriteFile(globals.gblFoldersFile,
                      (beta + "\r\n" + lower + "\r\n" + upper + "\n" + beta + "\r\n" + home_ + "gone/\r\n").toUtf8()));
        QVERIFY(StartProgram());
        // The list comes out sorted, with the capital letter first and without the missing folder.
        // The repeated entry is still shown twice at this stage.
        QCOMPARE(Items(cmbFolders(window_.get())), (QStringList{upper, lower, beta, beta}));
        CloseProgram();
        // On saving the repeated entry shrinks to one line, the open folder is added, and all
        // lines end in CR LF whatever they ended in before.
        QCOMPARE(ReadAll(globals.gblFoldersFile),
                 (home_ + "\r\n" + upper + "\r\n" + lower + "\r\n" + beta + "\r\n").toUtf8());
    }

    void importReplacesTheTermsOrLeavesThemOnCancel_data() {
        QTest::addColumn<QByteArray>("content"); // of the chosen file; "<none>": typed name of no file
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three lines") << QByteArray("red\r\ngreen\nblue\r\n") << false
                                     << QStringLiteral("red\ngreen\nblue");
        QTest::newRow("empty file") << QByteArray() << false << QString();
        // A name that belongs to no file empties the box just as an empty file does; only
        // cancelling keeps the old terms.
        QTest::newRow("no such file") << QByteArray("<none>") << false << QString();
        QTest::newRow("cancelled") << QByteArray("red") << true << QStringLiteral("1\n2\n3\n4\n5");
    }
    void importReplacesTheTermsOrLeavesThemOnCancel() {
        QFETCH(QByteArray, content);
        QFETCH(bool, cancel);
        QFETCH(QString, expected);
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QString chosen = home_ + QStringLiteral("colours.txt");
        if (content != "<none>") QVERIFY(WriteFile(chosen, content));
        // More lines than the file to be imported has, so that terms merely overwritten from the
        // top would leave some behind and be noticed.
        txtSearchTerms(w)->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
        txtSearchTerms(w)->setFocus();

        QStringList filters;
        QString selectedFilter;
        QString folder;
        // Armed before the click, which does not return until the dialog is closed. The dialog's
        // filters and folder are copied out here because they are gone with it afterwards.
        AnswerModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            filters = dialog->nameFilters();
            selectedFilter = dialog->selectedNameFilter();
            folder = dialog->directory().absolutePath() + QLatin1Char('/');
            if (cancel) {
                dialog->reject();
            } else {
                // The name of the edit line inside Qt's own file dialog.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen);
                // QFileDialog declares accept() protected while QDialog has it public. The cast
                // gets past that, and as the method is virtual the file dialog's own version still
                // runs.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        QTest::mouseClick(btnImportTerms(w), Qt::LeftButton);
        QCOMPARE(filters, (QStringList{QStringLiteral("All Files (*)"), QStringLiteral("Text Files (*.txt)")}));
        QCOMPARE(selectedFilter, QStringLiteral("Text Files (*.txt)"));
        QCOMPARE(folder, globals.gblDataPath);
        QCOMPARE(w->input().termsText, expected);
        // After an import the focus goes to the Search button, so that Enter can start the search;
        // a cancelled dialog is not held to this.
        if (!cancel) QCOMPARE(w->focusWidget(), static_cast<QWidget*>(btnSearch(w)));
    }

    // Opening a FIFO for reading waits for a writer: the window froze in the import.
    void importOfAFifoSaysSoAndKeepsTheTerms() {
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QString fifo = home_ + QStringLiteral("fifo.txt");
        // A FIFO no one writes to: a plain open for reading would never come back, and the test
        // would hang instead of failing.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        txtSearchTerms(w)->setPlainText(QStringLiteral("kept"));
        QString said;
        AnswerModal([&](QWidget* modal) {
            qobject_cast<QFileDialog*>(modal)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(fifo);
            // The second answer is armed before the dialog is accepted, because the import and its
            // message box follow from that and would otherwise wait for a user.
            AnswerModal([&](QWidget* box) {
                said = qobject_cast<QMessageBox*>(box)->text();
                qobject_cast<QMessageBox*>(box)->accept();
            });
            static_cast<QDialog*>(modal)->accept();
        });
        QTest::mouseClick(btnImportTerms(w), Qt::LeftButton);
        QVERIFY(said.contains(QStringLiteral("not a regular file")));
        // A refused import must leave the old terms, unlike the name of a missing file, which
        // empties the box.
        QCOMPARE(w->input().termsText, QStringLiteral("kept"));
    }

    // A box lays a line out whole: one line of megabytes kept the window from coming up
    // for minutes. The box shows its start; the search and the saved file get all of it.
    void termOfMegabytesLoadsAtOnceAndIsKeptWhole() {
        // Three lines: a short one, one of 4,194,304 letters, and one beginning with a byte that
        // is not valid UTF-8, so that length and odd bytes are tested together.
        QByteArray terms = "short\r\n" + QByteArray(4 << 20, 'x') + "\r\n" + "\xff last";
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        QVERIFY(WriteFile(TermsPath(), terms + "\r\n"));
        QVERIFY(StartProgram());
        const QString shown = BoxText(txtSearchTerms(window_.get()));
        // The box holds only a beginning, which is what keeps the layout quick; the 10,000 is a
        // generous bound and not the exact length.
        QVERIFY(shown.size() < 10000);
        QVERIFY(shown.startsWith(QStringLiteral("short\nxxx")));
        // 6 for "short" and its line break, 4,194,304 for the long line, 1 for the break after it
        // and 6 for the last line: 4,194,317 characters, without the final line end.
        QCOMPARE(window_->input().termsText.size(), qsizetype(6 + (4 << 20) + 1 + 6));
        CloseProgram();
        // Saving must write the whole terms and not the shortened text in the box, or closing the
        // program would cut the user's file.
        QCOMPARE(ReadAll(TermsPath()), terms + "\r\n");
    }

    // The name typed into the import dialog and confirmed with Enter at once, as a user
    // does: the dialog's completion list, which came up once the folder was read, used
    // to float over the main window and take the next key. Enter then presses Search.
    void enterAfterATypedImportPressesSearch_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
    }
    void enterAfterATypedImportPressesSearch() {
        QFETCH(int, key);
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        // Two names with the same first letters in the folder the dialog opens in, so that the
        // completion list has something to offer.
        QVERIFY(WriteFile(globals.gblDataPath + QStringLiteral("colours.txt"), "red\r\ngreen\r\n"));
        QVERIFY(WriteFile(globals.gblDataPath + QStringLiteral("colder.txt"), "blue\r\n"));
        QString title;
        // Turns null by itself when the dialog is destroyed, which lets the test ask afterwards
        // whether it is gone without touching freed memory.
        QPointer<QWidget> dialog;
        AnswerModal([&title, &dialog](QWidget* modal) {
            title = modal->windowTitle();
            dialog = modal;
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("colours.txt"));
            // Sent straight after the last letter, with no pause in which the completion list
            // could come and go by itself.
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(btnImportTerms(w), Qt::LeftButton);
        // Gone with its closing: a dialog that outlived it showed its list once it had
        // read the folder, whenever that was.
        QVERIFY(dialog.isNull());
        QCOMPARE(w->input().termsText, QStringLiteral("red\ngreen"));
        // A dialog never shown, used only for the title Qt gives an ordinary open dialog, so no
        // wording is fixed in the test.
        QFileDialog plain;
        plain.setAcceptMode(QFileDialog::AcceptOpen);
        QCOMPARE(title, plain.windowTitle());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Looks through all top-level windows as well, for a popup may be visible without being
        // the active one.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!(window->isVisible() && window->windowType() == Qt::Popup), qPrintable(window->objectName()));

        QSignalSpy search(w, &frmMain::searchRequested);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(btnSearch(w)));
        // The key goes to whatever holds the focus after the import, without another click or Tab,
        // as it would for a user.
        QTest::keyClick(w->focusWidget(), Qt::Key(key));
        QCOMPARE(search.size(), 1);
        // The second round reaches the button by Tab instead of through the import, since the key
        // must press it either way.
        chkShowFoundText(w)->setFocus();
        QTest::keyClick(chkShowFoundText(w), Qt::Key_Tab);
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(btnSearch(w)));
        QTest::keyClick(w->focusWidget(), Qt::Key(key));
        QCOMPARE(search.size(), 2);
    }

    // Every control is reached by Tab in reading order, and no box keeps Tab for itself:
    // a tab typed into the terms box became part of the last term.
    void keysMoveTheFocusWithoutTypingIntoABox_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const int tab = Qt::Key_Tab;
        const int backTab = Qt::Key_Backtab;
        QTest::newRow("drive, Tab") << "Drv_DriveList" << tab << "cmbFolders";
        QTest::newRow("folder box, Tab") << "cmbFolders" << tab << "Dir1";
        QTest::newRow("folder list, Tab") << "Dir1" << tab << "txtFileMask";
        QTest::newRow("mask, Tab") << "txtFileMask" << tab << "File1";
        QTest::newRow("file list, Tab") << "File1" << tab << "btnImportTerms";
        QTest::newRow("import, Tab") << "btnImportTerms" << tab << "txtSearchTerms";
        QTest::newRow("terms, Tab") << "txtSearchTerms" << tab << "chkSearchSubFolders";
        QTest::newRow("terms, Shift+Tab") << "txtSearchTerms" << backTab << "btnImportTerms";
        QTest::newRow("subfolders, Tab") << "chkSearchSubFolders" << tab << "chkCaseSensitive";
        QTest::newRow("case, Tab") << "chkCaseSensitive" << tab << "chkShowFoundText";
        QTest::newRow("found text, Tab") << "chkShowFoundText" << tab << "btnSearch";
        QTest::newRow("search, Tab") << "btnSearch" << tab << "Drv_DriveList";
        QTest::newRow("drive, Shift+Tab") << "Drv_DriveList" << backTab << "btnSearch";
    }
    void keysMoveTheFocusWithoutTypingIntoABox() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, 30000));
        // A tab inside the text is allowed when it was pasted. It is there so that the comparison
        // at the end shows both that none was added and that none was taken away.
        const QString terms = QStringLiteral("needle\n\tpasted tab");
        txtSearchTerms(w)->setPlainText(terms);
        auto* start = w->findChild<QWidget*>(from);
        QVERIFY(start != nullptr);
        start->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), start);
        // Qt reports Shift+Tab as a key of its own with Shift still held, so both are sent
        // together.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // A combo box's own line edit holds the focus for it.
        QWidget* focused = QApplication::focusWidget();
        while (focused != nullptr && focused->objectName().isEmpty()) focused = focused->parentWidget();
        QVERIFY(focused != nullptr);
        QCOMPARE(focused->objectName(), to);
        // The focus having moved is not enough: neither the terms nor the mask may have taken the
        // key as text.
        QCOMPARE(w->input().termsText, terms);
        QCOMPARE(txtFileMask(w)->text(), QStringLiteral("*.*"));
    }

    // The history editor lets Tab go on to its buttons and saves by Alt+S or Ctrl+S.
    void historyEditorKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saves"); // else the focus goes on to a button
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << true;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
    }
    void historyEditorKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saves);
        const QString path = root_->filePath(QStringLiteral("folders.dat"));
        QVERIFY(WriteFile(path, "/a/\r\n"));
        TextFileEditor editor(path, QStringLiteral("Edit Folder History"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor, 30000));
        editor.editor()->setFocus();
        // Differs from what is in the file, so the file's content tells afterwards whether the
        // text was saved.
        editor.editor()->setPlainText(QStringLiteral("/b/"));
        QTest::keyClick(editor.editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Neither the Tab nor the letter S may end up in the text.
        QCOMPARE(BoxText(editor.editor()), QStringLiteral("/b/"));
        if (saves) {
            QTRY_VERIFY(!editor.isVisible()); // a button's letter presses it the way a click does
            // The last line gets its CR LF on saving even though the text typed had no line end.
            QCOMPARE(ReadAll(path), QByteArray("/b/\r\n"));
            return;
        }
        QVERIFY(editor.isVisible());
        // Any button of the editor will do, as Tab and Shift+Tab arrive at different ones; what
        // matters is that the focus left the text and stayed in the window.
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        QVERIFY(button != nullptr && editor.isAncestorOf(button));
        QCOMPARE(ReadAll(path), QByteArray("/a/\r\n"));
    }

    // The history editor fits the screen whole, its buttons in view: at twice the scale
    // on a small screen it reached past the screen's right and lower edges.
    void historyEditorFitsTheScreen() {
        const QString path = root_->filePath(QStringLiteral("folders.dat"));
        QVERIFY(WriteFile(path, "/a/\r\n"));
        TextFileEditor editor(path, QStringLiteral("Edit Folder History"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor, 30000));
        const QRect area = editor.screen()->availableGeometry();
        // Waits for the frame first, because the title bar counts towards what has to fit.
        QTRY_VERIFY2_WITH_TIMEOUT(FramedOrNoManager(&editor) && area.contains(editor.frameGeometry()),
                                  qPrintable(FrameText(&editor)), 30000);
        for (const QPushButton* button : editor.findChildren<QPushButton*>())
            QVERIFY2(ShownWhole(button), qPrintable(button->text()));
    }

    void emptyTermsBoxLeavesTheTermsFileAlone() {
        QVERIFY(StartProgram());
        txtSearchTerms(window_.get())->setPlainText(QStringLiteral("old term"));
        QVERIFY(Restart());
        // An empty box on closing does not overwrite the file, so the old term is still there and
        // comes back at the next start.
        txtSearchTerms(window_.get())->clear();
        CloseProgram();
        QCOMPARE(ReadAll(TermsPath()), QByteArray("old term\r\n"));
        QVERIFY(StartProgram());
        QCOMPARE(window_->input().termsText, QStringLiteral("old term"));
        txtSearchTerms(window_.get())->setPlainText(QStringLiteral("  \n")); // blanks are not empty
        CloseProgram();
        // Two lines are saved, one of two blanks and one empty, and each is given its CR LF: "  "
        // and "" become "  \r\n\r\n".
        QCOMPARE(ReadAll(TermsPath()), QByteArray("  \r\n\r\n"));
    }

    void systemEndingTheProgramSavesAsExitDoes_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        // A search or the results viewer hides the main window.
        QTest::newRow("SIGTERM while hidden") << SIGTERM << true;
    }
    void systemEndingTheProgramSavesAsExitDoes() {
        QFETCH(int, signal);
        QFETCH(bool, hidden);
        QVERIFY(StartProgram());
        // Has to exist before the signal is raised: the default action of both signals would end
        // the whole test program.
        new SessionEnd(window_.get());
        txtSearchTerms(window_.get())->setPlainText(QStringLiteral("typed, never saved"));
        txtFileMask(window_.get())->setText(QStringLiteral("*.log"));
        QSignalSpy ending(window_.get(), &frmMain::programEnding);
        if (hidden) window_->hide();
        // Sent to this very process. The saving is waited for through the event loop, so the files
        // are compared only after the window has announced the end.
        raise(signal);
        // Exactly one announcement is expected, with the window hidden as well as visible. The
        // test does not close the window itself, so what is on disk below was saved on account of
        // the signal.
        QTRY_COMPARE(ending.count(), 1);
        QCOMPARE(ReadAll(TermsPath()), QByteArray("typed, never saved\r\n"));
        QCOMPARE(
            ReadIniString(QStringLiteral("General"), QStringLiteral("File Pattern"), QString(), globals.gblIniFile),
            QStringLiteral("*.log"));
    }

    void termsWithInvalidUtf8LoadAndSaveByteForByte() {
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        // Single bytes that are not UTF-8, once at the end of a line and once at the start of the
        // next, where a careless decoder could also swallow the line end.
        const QByteArray bytes("caf\xe9\r\n\xff\xfe tail\r\nok\r\n");
        QVERIFY(WriteFile(TermsPath(), bytes));
        QVERIFY(StartProgram());
        // Three and not four: the line end after the last term does not make another empty one.
        QCOMPARE(window_->input().termsText.split(QLatin1Char('\n')).size(), 3);
        QVERIFY(window_->input().termsText.endsWith(QStringLiteral(" tail\nok")));
        CloseProgram();
        // Compares raw bytes, for a replacement character in the text would look harmless on
        // screen and still destroy the user's term on saving.
        QCOMPARE(ReadAll(TermsPath()), bytes);
    }

    void maskEnterAndRefreshFileList() {
        QVERIFY(WriteFile(home_ + QStringLiteral("a.txt"), ""));
        QVERIFY(WriteFile(home_ + QStringLiteral("b.TXT"), ""));
        QVERIFY(WriteFile(home_ + QStringLiteral("c.log"), ""));
        QVERIFY(WriteFile(home_ + QStringLiteral(".hidden.txt"), ""));
        // A folder whose name fits the mask and, above, a file starting with a dot: neither may be
        // listed. The b.TXT shows that the mask takes no notice of case.
        QDir().mkpath(home_ + QStringLiteral("folder.txt"));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        txtFileMask(w)->setText(QStringLiteral("*.txt"));
        QTest::keyClick(txtFileMask(w), Qt::Key_Return);
        QCOMPARE(File1(w)->fileNames(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.TXT")}));
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (2)"));

        QVERIFY(WriteFile(home_ + QStringLiteral("d.txt"), ""));
        // The list does not watch the folder, so the new file stays out until a refresh.
        QCOMPARE(File1(w)->count(), 2);
        QCOMPARE(w->MenuFileRefresh()->shortcut(), QKeySequence(Qt::Key_F5));
        w->MenuFileRefresh()->trigger();
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (3)"));

        // A refresh goes by the text in the box at that moment, even when Enter has not been
        // pressed there.
        txtFileMask(w)->setText(QStringLiteral("*.log")); // edited, not confirmed
        w->RefreshFileList();
        QCOMPARE(File1(w)->fileNames(), QStringList{QStringLiteral("c.log")});
        QCOMPARE(lblFiles(w)->text(), QStringLiteral("Files (1)"));
    }

    void searchOptionsAreAGroupOfTheFileMenu() {
        QVERIFY(StartProgram());
        const QList<QAction*> entries = window_->fileMenu()->actions();
        const qsizetype documents = entries.indexOf(window_->MenuFileSearchDocuments());
        // The expected run is separator, documents, whole words, patterns, separator, Exit. An
        // entry missing from the menu has the index -1 and fails these comparisons.
        QCOMPARE(documents, entries.indexOf(window_->MenuFileSeparator()) + 1);
        QCOMPARE(entries.indexOf(window_->MenuFileWholeWords()), documents + 1);
        QCOMPARE(entries.indexOf(window_->MenuFilePatterns()), documents + 2);
        QVERIFY(entries[documents + 3]->isSeparator());
        QCOMPARE(entries.indexOf(window_->MenuFileExit()), documents + 4);
    }

    // Which tick: 0 search inside documents, 1 match whole words, 2 terms are patterns.
    void searchOptionTicksAreKeptInTheSettingsFile_data() {
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("documents") << 0 << QStringLiteral("Search Inside &Documents")
                                   << QStringLiteral("Search Documents");
        QTest::newRow("whole words") << 1 << QStringLiteral("Match &Whole Words") << QStringLiteral("Whole Words");
        QTest::newRow("patterns") << 2 << QStringLiteral("Terms Are &Patterns") << QStringLiteral("Patterns");
    }

    void searchOptionTicksAreKeptInTheSettingsFile() {
        QFETCH(int, tick);
        QFETCH(QString, text);
        QFETCH(QString, key);
        // These helpers look at window_ and the globals each time they are called and keep no
        // pointer, so they still work after Restart() has replaced the window.
        const auto stored = [&] {
            return ReadIniString(QStringLiteral("General"), key, QString(), globals.gblIniFile);
        };
        const auto entry = [&] {
            // In the same order as the three options gathered below, so that one number picks the
            // menu entry and the option belonging to it.
            QAction* const entries[] = {window_->MenuFileSearchDocuments(), window_->MenuFileWholeWords(),
                                        window_->MenuFilePatterns()};
            return entries[tick];
        };
        const auto options = [&] {
            const SearchInput input = window_->input();
            return std::array<bool, 3>{input.documents, input.wholeWord, input.patterns};
        };
        const auto asked = [&] { return options()[size_t(tick)]; };
        // The other ticks stay off.
        const auto other = [&] {
            std::array<bool, 3> all = options();
            // The entry under test is blanked out, and what is left may not contain a tick: this
            // catches a menu entry joined to the wrong option.
            all[size_t(tick)] = false;
            return all[0] || all[1] || all[2];
        };
        QVERIFY(StartProgram());
        QCOMPARE(entry()->text(), text);
        QVERIFY(entry()->isCheckable());
        QVERIFY(!entry()->isChecked());
        QVERIFY(!asked());

        entry()->trigger();
        QVERIFY(asked());
        QVERIFY(!other());
        // The value is looked up after a restart, which shows both that it was written and that it
        // is read again.
        QVERIFY(Restart());
        QCOMPARE(stored(), QStringLiteral("TRUE"));
        QVERIFY(entry()->isChecked());
        QVERIFY(asked());
        QVERIFY(!other());

        entry()->trigger();
        QVERIFY(Restart());
        // An option switched off is stored as FALSE and not left out.
        QCOMPARE(stored(), QStringLiteral("FALSE"));
        QVERIFY(!entry()->isChecked());
    }

    void editFolderHistoryReloadsTheList() {
        const QString keep = Folder(QStringLiteral("keep"));
        const QString added = Folder(QStringLiteral("added"));
        SetProgramIdentity();
        ResolveDataLocations(root_->filePath(QStringLiteral("bin")), GetSpecialFolderPath(CSIDL_COMMON_APPDATA),
                             nullptr);
        QVERIFY(WriteFile(globals.gblFoldersFile, (keep + QStringLiteral("\r\n")).toUtf8()));
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        QCOMPARE(w->MenuFileEditHistory()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QString shown;
        AnswerModal([&](QWidget* modal) {
            auto* editor = qobject_cast<TextFileEditor*>(modal);
            QVERIFY(editor != nullptr);
            shown = BoxText(editor->editor());
            // One folder that exists and one that does not, to tell the file's content from the
            // list made of it.
            editor->editor()->setPlainText(added + QStringLiteral("\n") + home_ + QStringLiteral("gone/\n"));
            editor->accept();
        });
        w->MenuFileEditHistory()->trigger();
        QCOMPARE(shown, keep);
        // The editor saves what was typed, the missing folder included; leaving that one out is
        // done only when the list is filled.
        QCOMPARE(ReadAll(globals.gblFoldersFile), (added + "\r\n" + home_ + "gone/\r\n").toUtf8());
        QCOMPARE(Items(cmbFolders(w)), QStringList{added});
        // Reloading the entries must not disturb the folder shown in the box.
        QCOMPARE(cmbFolders(w)->currentText(), home_);
        QVERIFY(w->isVisible());
    }

    void unreadableDriveBeepsTellsAndGoesBack() {
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QString folderBefore = Dir1(w)->path();
        QComboBox* drives = Drv_DriveList(w);
        // The entry is put in by hand with a path that does not exist, standing for a volume that
        // went away after the list was filled.
        drives->addItem(QStringLiteral("/no/such/volume/"), QStringLiteral("/no/such/volume/"));
        QString title;
        QString text;
        AnswerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        // Choosing the entry opens the message box, so this returns only after the answer armed
        // above has closed it.
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(title, QStringLiteral("ERROR: 2"));
        QVERIFY(!text.isEmpty());
        // The drive list must go back to the volume of the folder still open, or it would name a
        // drive the other lists do not show.
        QCOMPARE(drives->currentData().toString(), platform::VolumeRootOf(folderBefore));
        QCOMPARE(Dir1(w)->path(), folderBefore);
    }

    void secondStartHandsOverToTheRunningInstance() {
        QVERIFY(StartProgram());
        frmMain* w = window_.get();
        const QString socket = platform::InstanceSocketPath(globals.gblProgName);
        QLocalServer* server = AcceptHandOvers(socket, w, [w] { return w; });
        QVERIFY(server != nullptr);

        // Minimised first, so that being brought up again is a visible sign that the request
        // arrived.
        w->showMinimized();
        QTRY_VERIFY(w->isMinimized());
        int exitCode = -1;
        // "no" means that the user does not want another copy: the helper hands over and the
        // running window comes up.
        QVERIFY(SecondStart(socket, "no", &exitCode));
        QCOMPARE(exitCode, 0); // handed over: the second process ends
        QTRY_VERIFY_WITH_TIMEOUT(!w->isMinimized(), 30000);
        QVERIFY(w->isVisible());

        w->showMinimized();
        QVERIFY(SecondStart(socket, "yes", &exitCode));
        QCOMPARE(exitCode, 1); // runs beside: the first is left as it is
        // Gives a request that might have been sent the chance to act before the window is found
        // still minimised.
        QCoreApplication::processEvents();
        QVERIFY(w->isMinimized());

        delete server; // no instance listening: start-up goes on without asking
        QVERIFY(SecondStart(socket, "no", &exitCode));
        QCOMPARE(exitCode, 1);
    }

    // An instance started beside a running one takes over when that one ends: a later
    // start used to find nobody once the first instance had closed.
    void handOverGoesToTheInstanceLeftRunning() {
        QVERIFY(StartProgram());
        frmMain* first = window_.get();
        const QString socket = platform::InstanceSocketPath(globals.gblProgName);
        QLocalServer* firstServer = AcceptHandOvers(socket, first, [first] { return first; });
        QVERIFY(firstServer != nullptr && firstServer->isListening());
        // A plain window stands for the second instance, as only the showing of whatever the
        // function returns is tested.
        QWidget second;
        second.setWindowTitle(QStringLiteral("second"));
        second.show();
        // With no parent given the test owns this server. It is declared after the window its
        // function refers to and is therefore destroyed before it.
        auto secondServer =
            std::unique_ptr<QLocalServer>(AcceptHandOvers(socket, nullptr, [&second] { return &second; }));
        QVERIFY(secondServer != nullptr);
        // The socket is taken by the first instance. The second gets a server object all the same,
        // which waits for its turn without listening.
        QVERIFY(!secondServer->isListening());

        delete firstServer; // the first instance ends
        // Taking over happens some time after the first server has gone, so it is waited for and
        // not checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(secondServer->isListening(), 30000);
        second.showMinimized();
        QTRY_VERIFY(second.isMinimized());
        int exitCode = -1;
        QVERIFY(SecondStart(socket, "no", &exitCode));
        QCOMPARE(exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!second.isMinimized(), 30000);
    }

    // Without a runtime folder the socket goes to a folder of the user's own, which no
    // one else can enter; a folder others can enter is not used.
    void instanceSocketOnlyInAPrivateFolder() {
        const QString temp = root_->filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        // The user's name is needed because Qt's own substitute for a missing runtime folder is
        // named after it.
        const passwd* user = ::getpwuid(::getuid());
        QVERIFY(user != nullptr);
        // A runtime folder that cannot be had: a file stands in its place.
        QVERIFY(WriteFile(temp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name), "x"));
        // Not put back here; init() sets it again for the next test.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", temp.toUtf8());
        const QString path = platform::InstanceSocketPath(QStringLiteral("Trawlix"));
        // Unset straight after the call, so that only this call sees the changed folder for
        // temporary files.
        qunsetenv("TMPDIR");
        const QString folder = temp + QLatin1Char('/') + QString::number(::getuid()) + QStringLiteral("-trawlix");
        QCOMPARE(path, folder + QStringLiteral("/trawlix.instance"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask drops the bits for the kind of file and leaves the permissions: full rights for
        // the owner and none for others.
        QCOMPARE(info.st_mode & 0777, mode_t(0700));

        // Opens the existing folder to everyone. The same request as before must now yield no
        // path, and asking to listen there must yield no server.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        qputenv("TMPDIR", temp.toUtf8());
        const QString refused = platform::InstanceSocketPath(QStringLiteral("Trawlix"));
        qunsetenv("TMPDIR");
        QCOMPARE(refused, QString());
        QCOMPARE(platform::ListenForInstances(refused, nullptr, [](const QByteArray&) {}), nullptr);
    }
};

// Makes the application object and runs each private slot, once for every row of its _data
// function, with init() before and cleanup() after each run. The moc file is included below
// because the class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
