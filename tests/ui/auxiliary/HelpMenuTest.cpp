/*
 * Drives the Help menu through the main window and looks at what each entry brings up. For every
 * test, init builds a new folder, a main window and a filled menu, and cleanup takes them down
 * again. An entry that opens a modal window blocks inside trigger(), so those tests arm a
 * ModalAction first. Its timer fires in the event loop of that window, notes what the test needs
 * and closes it, after which trigger() returns and the checks run.
 */
#include "ui/auxiliary/HelpMenu.h"
#include "../main/MainWindowControls.h"
#include "AuxiliaryTestFolder.h"
#include "ModalAction.h"
#include "app/IniFile.h"
#include "ui/auxiliary/HelpWindow.h"
#include "ui/auxiliary/QuickStart.h"
#include "ui/auxiliary/SoundPlayer.h"
#include "ui/auxiliary/frmAbout.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The Help menu of the real main window: its entries, and that each one reaches its window.
class HelpMenuTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;
    std::unique_ptr<frmMain> main_;

    // Finds an entry by object name, so a changed caption does not break the lookup. An unknown
    // name gives null, which the callers do not check.
    QAction* Entry(const char* name) const { return main_->helpMenu()->findChild<QAction*>(QLatin1String(name)); }

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
        SoundPlayer::Instance().SetOutputProbe([] { return false; });
        main_ = std::make_unique<frmMain>();
        FillHelpMenu(main_->helpMenu(), main_.get());
        main_->show();
        main_->activateWindow();
        // Focus and shortcuts work only in the active window, so the F1 test depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(main_.get()));
    }

    void cleanup() {
        // The reverse of init: the main window is destroyed while its folder still exists.
        main_.reset();
        folder_.reset();
    }

    void entriesInOrderWithTheirKeys() {
        QMenu* help = main_->helpMenu();
        QVERIFY(help->menuAction()->isVisible());
        QCOMPARE(help->title(), QStringLiteral("&Help"));
        QCOMPARE(main_->menuBar()->actions().indexOf(help->menuAction()), main_->menuBar()->actions().size() - 1);
        // Separators enter the list as "-", so one comparison covers the texts, their order and
        // the grouping.
        QStringList captions;
        for (QAction* action : help->actions()) {
            captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            QVERIFY(action->isEnabled());
            QVERIFY(action->isVisible());
        }
        QCOMPARE(captions,
                 (QStringList{QStringLiteral("&Contents"), QStringLiteral("Show &Quick Start Information"),
                              QStringLiteral("-"), QStringLiteral("Check For &Updates"), QStringLiteral("&About")}));
        QCOMPARE(Entry("MenuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
        for (const char* name : {"MenuHelpQuickStart", "MenuHelpCheckForUpdates", "MenuHelpAbout"})
            QVERIFY2(Entry(name)->shortcut().isEmpty(), name);
    }

    void f1InATextBoxOpensTheHelpAtContextOne() {
        folder_->AddHelpPages();
        txtSearchTerms(main_.get())->setFocus();
        // The key goes to the text box that has the focus, so the help must open even while the
        // user is typing there.
        QTest::keyClick(txtSearchTerms(main_.get()), Qt::Key_F1);
        auto* help = main_->findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentTopic(), AuxiliaryTestFolder::ContextOneTopic());
    }

    void quickStartEntryWithTheSettingOffShowsTheBoxTicked() {
        globals.gblShowQuickStart = false;
        bool ticked = false;
        // Armed without a condition, so it acts as soon as the window is visible, even if it is
        // still sliding in.
        ModalAction<QuickStart> close([&ticked](QuickStart* window) {
            ticked = window->findChild<QCheckBox*>(QStringLiteral("chkDoNotShowAgain"))->isChecked();
            window->findChild<QPushButton*>(QStringLiteral("btnCloseWindow"))->click();
        });
        Entry("MenuHelpQuickStart")->trigger();
        QVERIFY(close.seen());
        QVERIFY(ticked);
        // The default is empty, so a setting that was not written fails here instead of passing as
        // "No".
        QCOMPARE(
            ReadIniString(QStringLiteral("General"), QStringLiteral("Show Quick Start"), QString(), globals.gblIniFile),
            QStringLiteral("No"));
    }

    void aboutEntryShowsTheBoxOverTheMainWindow() {
        QPoint centre;
        ModalAction<frmAbout> close([&centre](frmAbout* box) {
            // Measured while the box is still open, since trigger() returns only after it has
            // closed.
            centre = box->frameGeometry().center();
            box->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
        Entry("MenuHelpAbout")->trigger();
        QVERIFY(close.seen());
        // Allows for rounding when a centre falls between pixels: 1 across and 1 down passes, 2
        // across and 1 down does not.
        QVERIFY((centre - main_->frameGeometry().center()).manhattanLength() <= 2);
        QVERIFY(main_->isVisible());
    }

    void checkForUpdatesEntryRunsTheCheck() {
        // A program folder that cannot be written stops the check at its first step,
        // so nothing is started from a test.
        globals.gblAppPath = globals.gblDataPath + QStringLiteral("missing/");
        QString caption;
        ModalAction<QMessageBox> answer([&caption](QMessageBox* box) {
            caption = box->windowTitle();
            box->accept();
        });
        Entry("MenuHelpCheckForUpdates")->trigger();
        // The caption stays empty if no box appeared, so this also proves that the action ran.
        QCOMPARE(caption, QStringLiteral("Administrator Privileges Error"));
    }
};

QTEST_MAIN(HelpMenuTest)
#include "HelpMenuTest.moc"
