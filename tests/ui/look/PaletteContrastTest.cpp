#include "ContrastCheck.h"

#include "../main/MainWindowControls.h"
#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "ui/auxiliary/HelpWindow.h"
#include "ui/auxiliary/QuickStart.h"
#include "ui/auxiliary/SoundPlayer.h"
#include "ui/auxiliary/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/search/StatusForm.h"
#include "ui/viewer/SkippedListDialog.h"
#include "ui/viewer/frmDisplay.h"
#include "ui/viewer/frmTerms.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A dark palette as a desktop's dark theme sets it: light text on dark grounds.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x1b, 0x1e, 0x20));
    dark.setColor(QPalette::AlternateBase, QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::BrightText, QColor(0xff, 0xff, 0xff));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Link, QColor(0x1d, 0x99, 0xf3));
    dark.setColor(QPalette::LinkVisited, QColor(0x9b, 0x59, 0xb6));
    dark.setColor(QPalette::ToolTipBase, QColor(0x31, 0x36, 0x3b));
    dark.setColor(QPalette::ToolTipText, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::PlaceholderText, QColor(0xa1, 0xa9, 0xb1));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x71, 0x75));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x65, 0x68, 0x6a));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x71, 0x75));
    return dark;
}

const char* const kResults = " \r\n/home/user/notes.txt\r\n  Found: RED\r\n";
// A term found nowhere is marked in the Terms view.
const char* const kTermSummary = "term\tfiles\tlines\nred\t1\t1\ngreen\t0\t0\n";

} // namespace

// Every window of the program under a dark and a light palette: each text that can be
// seen stands out from what lies behind it by at least 4.5:1.
class PaletteContrastTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<frmMain> main_;

    void UsePalette(const QString& name) {
        QApplication::setPalette(name == QLatin1String("dark") ? DarkPalette()
                                                               : QApplication::style()->standardPalette());
    }

    // Saves what `window` looks like when a folder for pictures was given.
    static void KeepPicture(QWidget* window, const QString& name) {
        const QByteArray folder = qgetenv("TRAWLIX_PICTURE_DIR");
        if (!folder.isEmpty())
            window->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Shows every window of the program in turn, hands each to `visit` once it is on
    // screen under `name`, and hides it again.
    void VisitEveryWindow(const std::function<void(QWidget*, const QString&)>& visit) {
        const auto onScreen = [&visit](QWidget* window, const QString& name) {
            QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
            KeepPicture(window, QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('-') + name);
            visit(window, name);
        };
        main_ = std::make_unique<frmMain>();
        main_->Load();
        txtSearchTerms(main_.get())->setPlainText(QStringLiteral("red\ngreen"));
        onScreen(main_.get(), QStringLiteral("main"));

        viewer::frmDisplay viewer(main_.get());
        viewer.Load();
        viewer.show();
        QVERIFY(viewer.findChild<QLabel*>(QStringLiteral("lblSkipped"))->isVisible());
        onScreen(&viewer, QStringLiteral("viewer"));
        emit viewer.findChild<QLabel*>(QStringLiteral("lblSkipped"))->linkActivated(QStringLiteral("show"));
        auto* skippedList = viewer.findChild<viewer::SkippedListDialog*>();
        QVERIFY(skippedList);
        onScreen(skippedList, QStringLiteral("skipped"));
        skippedList->close();
        viewer.findChild<QAction*>(QStringLiteral("MenuViewTerms"))->trigger();
        auto* terms = viewer.findChild<viewer::frmTerms*>();
        QVERIFY(terms);
        onScreen(terms, QStringLiteral("terms"));
        terms->hide();
        viewer.hide();

        StatusForm progress;
        progress.show();
        onScreen(&progress, QStringLiteral("progress"));
        progress.hide();

        QuickStart quickStart(main_.get());
        quickStart.show();
        onScreen(&quickStart, QStringLiteral("quickstart"));
        quickStart.hide();

        frmAbout about(main_.get());
        about.show();
        onScreen(&about, QStringLiteral("about"));
        about.hide();

        HelpWindow* help = HelpWindow::ShowContext(main_.get(), globals.gblHelpFile, 1);
        QVERIFY(help);
        onScreen(help, QStringLiteral("help"));
        help->close();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        SoundPlayer::Instance().SetOutputProbe([] { return false; });
        const QString home = dir_.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/folder"));
        QFile(home + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
        qputenv("HOME", home.toUtf8());
        globals.gblProgName = QStringLiteral("Trawlix");
        globals.gblVersion = QStringLiteral("1.0.0");
        globals.gblSharePath = QStringLiteral(TRAWLIX_DATA_DIR "/");
        globals.gblHelpFile = globals.gblSharePath + QStringLiteral("help/index.html");
        globals.gblDataPath = dir_.filePath(QStringLiteral("data")) + QLatin1Char('/');
        QDir().mkpath(globals.gblDataPath);
        globals.gblIniFile = globals.gblDataPath + QStringLiteral("trawlix.ini");
        ViewResults(globals.gblDataPath + QStringLiteral("found.txt"));
        globals.gblFoldersFile = globals.gblDataPath + QStringLiteral("folders.dat");
        globals.gblDirectory = home + QLatin1Char('/');
        globals.gblFilePattern = QStringLiteral("*.*");
        globals.gblOpenWith = QStringLiteral("gedit");
        QFile results(ResultsInView());
        QVERIFY(results.open(QIODevice::WriteOnly));
        results.write(kResults);
        // Something the search could not read: the viewer shows its note.
        QFile skipped(globals.gblDataPath + QStringLiteral("skipped.txt"));
        QVERIFY(skipped.open(QIODevice::WriteOnly));
        skipped.write("/home/user/locked.txt\tpermission denied\n");
        QFile summary(globals.gblDataPath + QStringLiteral("found-terms.tsv"));
        QVERIFY(summary.open(QIODevice::WriteOnly));
        summary.write(kTermSummary);
    }

    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != main_.get()) window->close();
        main_.reset();
    }

    void everyWindowIsReadable_data() {
        QTest::addColumn<QString>("palette");
        QTest::newRow("dark") << QStringLiteral("dark");
        QTest::newRow("light") << QStringLiteral("light");
    }

    void everyWindowIsReadable() {
        QFETCH(QString, palette);
        UsePalette(palette);
        QStringList faults;
        VisitEveryWindow([&faults](QWidget* window, const QString& name) {
            for (const QString& fault : UnreadableTexts(window)) faults.append(name + QStringLiteral(": ") + fault);
        });
        if (QTest::currentTestFailed()) return;
        for (const QString& fault : std::as_const(faults)) qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "texts that do not stand out enough, listed above");
    }

    // Under a dark palette no window keeps the light grounds it was drawn with: a light
    // grey window around the desktop's dark boxes and buttons. The help pages are left
    // out: they are documents that bring their own colours.
    void noLightGroundUnderADarkPalette() {
        UsePalette(QStringLiteral("dark"));
        QStringList light;
        VisitEveryWindow([&light](QWidget* window, const QString& name) {
            if (name == QLatin1String("help")) return;
            QList<QWidget*> widgets = window->findChildren<QWidget*>();
            widgets.prepend(window);
            for (const QWidget* widget : std::as_const(widgets)) {
                if (!widget->isVisibleTo(window) || !(widget->isWindow() || widget->autoFillBackground())) continue;
                const QColor ground = widget->palette().color(widget->backgroundRole());
                if (ground.lightnessF() >= 0.5F)
                    light.append(QStringLiteral("%1: %2 %3 on %4")
                                     .arg(name, QString::fromLatin1(widget->metaObject()->className()),
                                          widget->objectName(), ground.name()));
            }
        });
        if (QTest::currentTestFailed()) return;
        QVERIFY2(light.isEmpty(), qPrintable(light.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PaletteContrastTest)
#include "PaletteContrastTest.moc"
