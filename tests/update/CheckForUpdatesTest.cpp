/*
 * Drives CheckForUpdates through its possible endings and checks each one from two sides: the
 * calls that reach the replaceable functions in UpdateServices, kept in record_, and the message
 * box that appears on the way. A box blocks the call that opens it, so whatever answers it, a
 * MessageBoxAnswerer or a local timer, has to be armed before CheckForUpdates is called. The
 * program's name, version, folder and update site are globals that init sets again before every
 * test. The temporary folder is shared by the whole run, so files that one test writes there are
 * still present for later ones.
 */
#include "update/CheckForUpdates.h"
#include "MessageBoxAnswerer.h"
#include "app/Globals.h"
#include "update/UpdateSettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The update check's three outcomes and its refusal, with the updater, the browser
// and the program's end replaced by recorders (one test starts a real fake updater).
class CheckForUpdatesTest : public QObject {
    Q_OBJECT

private:
    // The last start replaces an earlier one, while opened pages and ends add up, so a page opened
    // twice or a second end would show.
    struct Record {
        QStringList started; // program, then its arguments, then its working folder
        QList<QUrl> opened;
        int ended = 0;
    };

    // The functions are matched to the members of UpdateServices by position. The two flags choose
    // the route: a failed start leads on to the browser, and a failed browser leads to the error
    // box. Calls are recorded even when they report failure. Ending only counts and returns, so
    // the test runs on afterwards.
    UpdateServices Recording(bool updaterStarts, bool browserOpens) {
        return {
            [this, updaterStarts](const QString& program, const QStringList& arguments, const QString& folder) {
                record_.started = QStringList{program} + arguments + QStringList{folder};
                return updaterStarts;
            },
            [this, browserOpens](const QUrl& address) {
                record_.opened.append(address);
                return browserOpens;
            },
            [this] { ++record_.ended; },
        };
    }

    // The name and version are written out here, so they must stay in step with the values set in
    // init.
    static QString VersionCheckText() {
        return QStringLiteral(
            "You current have Trawlix version 3.6.2\n\n"
            "Your web browser should be pointing to information showing the most recent updates.  "
            "If there is a later version of the program with updates or new features that you would like, "
            "you are encouraged to download and install that version before continuing.\n\n"
            "Select 'Yes' if you are satisfied with the version you have and wish to continue "
            "now.  Select 'No' if you do not have the latest version and wish to download "
            "and install the latest version before your continue.");
    }

    QTemporaryDir dir_;
    Record record_;

private slots:
    // Qt Test runs this before each test function and each data row, and skips the test if the
    // check here fails.
    void init() {
        QVERIFY(dir_.isValid());
        // The tests append file names directly to this path, so it needs its closing slash.
        globals.gblAppPath = dir_.path() + QLatin1Char('/');
        globals.gblProgName = QStringLiteral("Trawlix");
        globals.gblVersion = QStringLiteral("3.6.2");
        gblUpdateSite = kDefaultUpdateSite;
        gblUpdaterToken = kDefaultUpdaterToken;
        record_ = {};
    }

    void startsTheUpdaterAndEnds() {
        // No box is expected here. If one did open, it would be answered and the test would fail
        // on seen() instead of hanging.
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        CheckForUpdates(Recording(true, true));
        // The updater gets a single argument whose four fields are joined by " | ", not four
        // arguments.
        QCOMPARE(record_.started,
                 (QStringList{
                     globals.gblAppPath + QStringLiteral("vellup"),
                     QStringLiteral("604817293514 | https://updates.example.com/tx/update/v3.rtf | 3.6.2 | Trawlix"),
                     globals.gblAppPath}));
        QCOMPARE(record_.ended, 1);
        QVERIFY(record_.opened.isEmpty());
        QVERIFY(!answerer.seen());
        QVERIFY(!QFile::exists(globals.gblAppPath + QStringLiteral("su-test.tmp")));
    }

    void realUpdaterGetsOneArgumentInTheProgramFolder() {
        // The fake updater writes what it received into its working folder; a shell
        // between us and it would split the text or run the $( ) in the name.
        globals.gblProgName = QStringLiteral("Trawlix $(touch injected)");
        QFile updater(globals.gblAppPath + QStringLiteral("vellup"));
        QVERIFY(updater.open(QIODevice::WriteOnly));
        // Writes the argument count, each argument in brackets and the working folder. The rename
        // comes last, so once args.txt exists it is complete.
        updater.write("#!/bin/sh\n"
                      "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; pwd; } > args.tmp\n"
                      "mv args.tmp args.txt\n");
        // Closing flushes the script to disk, and Linux refuses to execute a file that is still
        // open for writing.
        updater.close();
        QVERIFY(updater.setPermissions(updater.permissions() | QFileDevice::ExeOwner));

        // Only the browser and the program's end are replaced; startDetached stays the real one,
        // which is what this test exercises.
        UpdateServices services = SystemUpdateServices();
        services.openUrl = [this](const QUrl& address) {
            record_.opened.append(address);
            return true;
        };
        services.endProgram = [this] { ++record_.ended; };
        CheckForUpdates(services);

        QCOMPARE(record_.ended, 1);
        QFile args(globals.gblAppPath + QStringLiteral("args.txt"));
        // The updater runs detached, so CheckForUpdates can return before the script has written
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(args.exists(), 10000);
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // canonicalPath resolves symbolic links and drops the closing slash of gblAppPath, to
        // match what pwd prints.
        QCOMPARE(lines, (QStringList{
                            QStringLiteral("1"),
                            QStringLiteral("[604817293514 | https://updates.example.com/tx/update/v3.rtf | 3.6.2 | "
                                           "Trawlix $(touch injected)]"),
                            QDir(globals.gblAppPath).canonicalPath(),
                        }));
        // A shell would run the touch before starting the updater, so by the time args.txt exists
        // this file would exist too.
        QVERIFY(!QFile::exists(globals.gblAppPath + QStringLiteral("injected")));
        QVERIFY(record_.opened.isEmpty());
    }

    void withoutUpdaterShowsHistoryAndYesGoesOn() {
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        CheckForUpdates(Recording(false, true));
        QCOMPARE(record_.opened, QList<QUrl>{QUrl(QStringLiteral("https://updates.example.com/tx/history.htm"))});
        QVERIFY(answerer.seen());
        QCOMPARE(answerer.caption(), QStringLiteral("Version Check"));
        QCOMPARE(answerer.icon(), QMessageBox::Question);
        QCOMPARE(answerer.buttons(), QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(answerer.text(), VersionCheckText());
        QCOMPARE(record_.ended, 0);
    }

    void withoutUpdaterNoEndsTheProgram() {
        MessageBoxAnswerer answerer(QMessageBox::No);
        CheckForUpdates(Recording(false, true));
        QVERIFY(answerer.seen());
        QCOMPARE(record_.ended, 1);
    }

    // The question by the keyboard alone: dismissing it goes on as Yes does, Enter
    // presses the focused button, Tab moves between Yes and No.
    void dismissingTheQuestionGoesOn_data() {
        QTest::addColumn<QList<int>>("keys");
        // The text of the button that has the focus just before the last key is sent; the & marks
        // its shortcut letter.
        QTest::addColumn<QString>("focusedBeforeLast");
        QTest::addColumn<int>("ended");
        QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << "&Yes" << 0;
        QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << "&Yes" << 0;
        QTest::newRow("Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "&No" << 1;
        // Tab has moved the focus to No, yet Esc must still go on: it dismisses the box and does
        // not press the focused button.
        QTest::newRow("Tab, Esc") << QList<int>{Qt::Key_Tab, Qt::Key_Escape} << "&No" << 0;
    }
    void dismissingTheQuestionGoesOn() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, focusedBeforeLast);
        QFETCH(int, ended);
        bool seen = false;
        QString focused;
        QTimer poll;
        poll.setInterval(10);
        // Fires inside the box's own event loop while CheckForUpdates waits. Until the box holds
        // the keyboard focus there is nowhere to send keys, so it returns and tries again 10 ms
        // later.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || QApplication::focusWidget() == nullptr ||
                !box->isAncestorOf(QApplication::focusWidget()))
                return;
            poll.stop();
            seen = true;
            // The focus is looked up anew for each key because Tab moves it. With Tab, Enter,
            // focused is first "&Yes" and then "&No", and Enter goes to No, which gives ended = 1.
            for (const int key : keys) {
                if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
                    focused = button->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            }
        });
        poll.start();
        CheckForUpdates(Recording(false, true));
        QVERIFY(seen);
        QCOMPARE(focused, focusedBeforeLast);
        QCOMPARE(record_.ended, ended);
    }

    // A failed browser start is tried once, explained with the address to visit, and leaves the
    // program running.
    void withoutBrowserNamesThePage() {
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        CheckForUpdates(Recording(false, false));
        QCOMPARE(record_.opened.size(), 1);
        QCOMPARE(answerer.caption(), QStringLiteral("Error Launching Browser"));
        QCOMPARE(answerer.icon(), QMessageBox::Critical);
        QCOMPARE(answerer.buttons(), QMessageBox::Ok);
        QCOMPARE(answerer.text(),
                 QStringLiteral("An error occured trying to launch your web browser.  This problem is likely because "
                                "your system does not have a default web browser set up, or "
                                "you are not connected to the Internet.  It is recommended you try to correct the "
                                "problem and then try again.  Otherwise, you will need to manually launch your browser "
                                "and/or connect to the Internet and then go to "
                                "https://updates.example.com/tx/history.htm"));
        QCOMPARE(record_.ended, 0);
    }

    // The desktop's opener, xdg-open, used to count as a browser as soon as it started,
    // even when it then failed for want of one.
    void openerThatFailsIsNoBrowser_data() {
        QTest::addColumn<QByteArray>("opener"); // the body of a fake xdg-open
        QTest::addColumn<QString>("caption");
        QTest::newRow("fails at once") << QByteArray("exit 3") << QStringLiteral("Error Launching Browser");
        QTest::newRow("opens the page") << QByteArray("exit 0") << QStringLiteral("Version Check");
        // The opener's failure would come only after 20 seconds. The question is expected all the
        // same, so an opener that is still running by the time the check stops waiting counts as a
        // browser.
        QTest::newRow("still busy after a few seconds")
            << QByteArray("sleep 20; exit 3") << QStringLiteral("Version Check");
    }
    void openerThatFailsIsNoBrowser() {
        QFETCH(QByteArray, opener);
        QFETCH(QString, caption);
        QTemporaryDir bin;
        QFile fake(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("#!/bin/sh\n" + opener + "\n");
        fake.close();
        QVERIFY(fake.setPermissions(fake.permissions() | QFileDevice::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The fake's folder comes first so that it is found before an installed xdg-open; the
        // system folders stay for commands such as sleep.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":/usr/bin:/bin");

        UpdateServices services = SystemUpdateServices();
        // Failing the updater's start forces the browser route, even if an earlier test has left a
        // vellup in the shared folder.
        services.startDetached = [](const QString&, const QStringList&, const QString&) { return false; };
        services.endProgram = [this] { ++record_.ended; };
        // One answerer serves both outcomes: the question has a Yes button to click, while the
        // error box has only Ok and is rejected instead.
        MessageBoxAnswerer answerer(QMessageBox::Yes);
        CheckForUpdates(services);
        // Restored before the comparisons, because a failing QCOMPARE leaves the function at once
        // and later tests would inherit the changed PATH.
        qputenv("PATH", path);
        QCOMPARE(answerer.caption(), caption);
        QCOMPARE(record_.ended, 0);
    }

    void siteFromTheSettingsIsUsedEverywhere() {
        gblUpdateSite = QStringLiteral("https://dl.example.org");
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        // With both steps failing, a single call passes through updater and browser, so both
        // addresses built from the site are recorded.
        CheckForUpdates(Recording(false, false));
        QCOMPARE(record_.started.value(1),
                 QStringLiteral("604817293514 | https://dl.example.org/tx/update/v3.rtf | 3.6.2 | Trawlix"));
        QCOMPARE(record_.opened, QList<QUrl>{QUrl(QStringLiteral("https://dl.example.org/tx/history.htm"))});
    }

    void withoutHandOverOnlyPointsToThePackageManager() {
        // Both recorders would succeed, so the empty record shows that handOver alone stops the
        // check before either is called.
        UpdateServices services = Recording(true, true);
        services.handOver = false;
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        CheckForUpdates(services);
        QCOMPARE(answerer.caption(), QStringLiteral("Check For Updates"));
        QCOMPARE(answerer.icon(), QMessageBox::Information);
        QVERIFY2(answerer.text().contains(QStringLiteral("package manager")), qPrintable(answerer.text()));
        QVERIFY(record_.started.isEmpty());
        QVERIFY(record_.opened.isEmpty());
        QCOMPARE(record_.ended, 0);
    }

    void unwritableProgramFolderOnlyExplains() {
        // This folder must never be created: writing into a missing folder fails even for root,
        // whom permission bits would not stop.
        globals.gblAppPath = dir_.path() + QStringLiteral("/not-there/");
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        CheckForUpdates(Recording(true, true));
        QCOMPARE(answerer.caption(), QStringLiteral("Administrator Privileges Error"));
        QCOMPARE(answerer.icon(), QMessageBox::Critical);
        QCOMPARE(answerer.buttons(), QMessageBox::Ok);
        QCOMPARE(answerer.text(), QStringLiteral("ERROR: Although some updates may exist, you must be logged in "
                                                 "as an 'Administrator' of this system to make any updates.  "
                                                 "Please log in as a system 'Administrator' and try again.  "));
        QVERIFY(record_.started.isEmpty());
        QVERIFY(record_.opened.isEmpty());
        QCOMPARE(record_.ended, 0);
    }
};

// Supplies a main with the QApplication that message boxes need. The moc file is included after
// the class because it implements the meta-object code for it.
QTEST_MAIN(CheckForUpdatesTest)
#include "CheckForUpdatesTest.moc"
