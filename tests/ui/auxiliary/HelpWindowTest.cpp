#include "AuxiliaryTestFolder.h"
#include "ui/auxiliary/HelpMenu.h"
#include "ui/auxiliary/HelpWindow.h"

#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

// The help window: opened at the topic of a context number, silent without help.
class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;

    static QList<QWidget*> VisibleWindows()
    {
        QList<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown.append(window);
        return shown;
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
    }

    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        folder_.reset();
    }

    void opensAtTheTopicOfTheContext()
    {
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

    void secondCallReusesTheWindow()
    {
        folder_->AddHelpPages();
        QWidget mainWindow;
        mainWindow.show();
        HelpWindow* first = HelpWindow::ShowContext(&mainWindow, gblHelpFile, 1);
        first->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(gblHelpFile));
        HelpWindow* second = HelpWindow::ShowContext(&mainWindow, gblHelpFile, 1);
        QCOMPARE(second, first);
        QCOMPARE(second->CurrentTopic(), AuxiliaryTestFolder::ContextOneTopic());
    }

    void missingHelpShowsNothing()
    {
        QWidget mainWindow;
        mainWindow.show();
        const QList<QWidget*> before = VisibleWindows();
        ShowHelpContents(&mainWindow);  // a message box here would never return
        QCOMPARE(VisibleWindows(), before);
        QVERIFY(!mainWindow.findChild<HelpWindow*>());
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
