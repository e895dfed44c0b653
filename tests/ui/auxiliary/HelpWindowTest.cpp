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

    static void Write(const QString& path, const QByteArray& text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Help pages whose context 1 is not the start page, so the map is seen at work.
    void WriteHelp()
    {
        QVERIFY(QDir().mkpath(gblAppPath + QStringLiteral("help")));
        Write(gblHelpFile, "<html><head><title>Start</title></head><body>start</body></html>");
        Write(gblAppPath + QStringLiteral("help/topic-one.html"),
              "<html><head><title>Topic one</title></head><body>one</body></html>");
        Write(gblAppPath + QStringLiteral("help/contexts.map"), "1=topic-one.html\n");
    }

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
        WriteHelp();
        QWidget mainWindow;
        mainWindow.show();
        ShowHelpContents(&mainWindow);
        auto* help = mainWindow.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->CurrentTopic(), QUrl::fromLocalFile(gblAppPath + QStringLiteral("help/topic-one.html")));
        QCOMPARE(help->findChild<QTextBrowser*>()->documentTitle(), QStringLiteral("Topic one"));
    }

    void secondCallReusesTheWindow()
    {
        WriteHelp();
        QWidget mainWindow;
        mainWindow.show();
        HelpWindow* first = HelpWindow::ShowContext(&mainWindow, gblHelpFile, 1);
        first->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(gblHelpFile));
        HelpWindow* second = HelpWindow::ShowContext(&mainWindow, gblHelpFile, 1);
        QCOMPARE(second, first);
        QCOMPARE(second->CurrentTopic(), QUrl::fromLocalFile(gblAppPath + QStringLiteral("help/topic-one.html")));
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
