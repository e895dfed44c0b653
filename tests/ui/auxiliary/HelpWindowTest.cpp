/*
 * Opens the help window through ShowHelpContents and HelpWindow::ShowContext and checks its topic,
 * title, reuse and size. Tests that need pages call AddHelpPages first; the test for missing help
 * leaves that call out. The window is a child of the main window that each test keeps on its
 * stack, so it is destroyed when the test returns, before cleanup removes the folder with the
 * pages.
 */
#include "ui/auxiliary/HelpWindow.h"
#include "AuxiliaryTestFolder.h"
#include "ui/auxiliary/HelpMenu.h"

#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

// The help window: opened at the topic of a context number, silent without help.
class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;

    // Leaves out hidden windows, so that two calls can be compared to see whether anything came up
    // in between.
    static QList<QWidget*> VisibleWindows() {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shown.append(window);
        return shown;
    }

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
    }

    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        folder_.reset();
    }

    void opensAtTheTopicOfTheContext() {
        folder_->AddHelpPages();
        QWidget mainWindow;
        mainWindow.show();
        ShowHelpContents(&mainWindow);
        auto* help = mainWindow.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentTopic(), AuxiliaryTestFolder::ContextOneTopic());
        QCOMPARE(help->findChild<QTextBrowser*>()->documentTitle(), QStringLiteral("Topic one"));
    }

    void secondCallReusesTheWindow() {
        folder_->AddHelpPages();
        QWidget mainWindow;
        mainWindow.show();
        HelpWindow* first = HelpWindow::ShowContext(&mainWindow, globals.gblHelpFile, 1);
        // Moves the reused window away from topic one. Without this step the topic check below
        // would pass even if the second call did not navigate.
        first->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(globals.gblHelpFile));
        HelpWindow* second = HelpWindow::ShowContext(&mainWindow, globals.gblHelpFile, 1);
        QCOMPARE(second, first);
        QCOMPARE(second->CurrentTopic(), AuxiliaryTestFolder::ContextOneTopic());
    }

    // The start page is itself called "Trawlix Help": its title came out twice.
    void titleNamesThePageOnce_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("page of its own") << QByteArray(
                                                "<html><head><title>Topic one</title></head><body>1</body></html>")
                                         << QStringLiteral("Trawlix Help - Topic one");
        QTest::newRow("the help's start page")
            << QByteArray("<html><head><title>Trawlix Help</title></head><body>1</body></html>")
            << QStringLiteral("Trawlix Help");
        QTest::newRow("page without a title")
            << QByteArray("<html><body>1</body></html>") << QStringLiteral("Trawlix Help");
    }
    void titleNamesThePageOnce() {
        QFETCH(QByteArray, page);
        QFETCH(QString, title);
        folder_->AddHelpPages();
        // Overwrites the page that context 1 leads to, so the window opened below shows the HTML
        // of this row.
        QFile file(AuxiliaryTestFolder::ContextOneTopic().toLocalFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(page);
        // Closed before the window opens, because buffered text might not be on disk yet when the
        // page is loaded.
        file.close();
        QWidget mainWindow;
        mainWindow.show();
        HelpWindow* help = HelpWindow::ShowContext(&mainWindow, globals.gblHelpFile, 1);
        QVERIFY(help);
        QCOMPARE(help->windowTitle(), title);
        help->close();
    }

    // Also run at twice the scale, where the usual size is taller than the screen.
    void fitsTheScreen() {
        folder_->AddHelpPages();
        QWidget mainWindow;
        mainWindow.show();
        HelpWindow* help = HelpWindow::ShowContext(&mainWindow, globals.gblHelpFile, 1);
        QVERIFY(help);
        // The frame around the window is known only once it is on the screen, and the check below
        // counts the title bar and borders too.
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The available area leaves out task bars and docks, so a window reaching under one of
        // them fails.
        const QRect room = help->screen()->availableGeometry();
        QVERIFY2(room.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(help->frameGeometry().x())
                                                                      .arg(help->frameGeometry().y())
                                                                      .arg(help->frameGeometry().width())
                                                                      .arg(help->frameGeometry().height())));
        help->close();
    }

    void missingHelpShowsNothing() {
        QWidget mainWindow;
        mainWindow.show();
        // Taken after the main window is shown, so the lists differ only if the call opens or
        // closes something.
        const QList<QWidget*> before = VisibleWindows();
        ShowHelpContents(&mainWindow); // a message box here would never return
        QCOMPARE(VisibleWindows(), before);
        // Catches a help window that was created but left hidden, which the list of visible
        // windows would miss.
        QVERIFY(!mainWindow.findChild<HelpWindow*>());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
