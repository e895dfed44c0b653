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

// Plasma's Breeze Dark colours, as a desktop's dark theme sets them: light text on dark
// grounds, the boxes darker than the windows.
QPalette BreezeDark() {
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

// The dark palette programs commonly give Qt's Fusion style.
QPalette FusionDark() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipBase, Qt::white);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return dark;
}

// A dark theme whose boxes are hardly darker than its windows, as GNOME's older
// Adwaita-dark: little room between the box colour and a ground white text reads on.
QPalette GreyDark() {
    QPalette dark = FusionDark();
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

void AddPalettes(const QList<const char*>& names) {
    QTest::addColumn<QString>("palette");
    for (const char* name : names) QTest::newRow(name) << QString::fromLatin1(name);
}

const QList<const char*> kDarkPalettes{"breeze-dark", "fusion-dark", "grey-dark"};

// Results with CRLF line ends, written to the found file for the viewer to load: a file path, then
// an indented line with the term.
const char* const kResults = " \r\n/home/user/notes.txt\r\n  Found: RED\r\n";
// A term found nowhere is marked in the Terms view.
const char* const kTermSummary = "term\tfiles\tlines\nred\t1\t1\ngreen\t0\t0\n";

} // namespace

// Every window of the program under several dark palettes and a light one: each text
// that can be seen stands out from what lies behind it by at least 4.5:1.
class PaletteContrastTest : public QObject {
    Q_OBJECT

private:
    // Declared before main_, so that the window is destroyed before the folder its files lie in.
    QTemporaryDir dir_;
    std::unique_ptr<frmMain> main_;

    static void UsePalette(const QString& name) {
        if (name == QLatin1String("breeze-dark"))
            QApplication::setPalette(BreezeDark());
        else if (name == QLatin1String("fusion-dark"))
            QApplication::setPalette(FusionDark());
        else if (name == QLatin1String("grey-dark"))
            QApplication::setPalette(GreyDark());
        else
            QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // Saves what `window` looks like when a folder for pictures was given.
    static void KeepPicture(QWidget* window, const QString& name) {
        // The folder must already exist, because saving a pixmap creates none; a picture that
        // cannot be saved does not fail the test.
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

    // Runs after each row, also a failed one that left windows open. The main window is left out
    // of the loop because reset() destroys it afterwards.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != main_.get()) window->close();
        main_.reset();
    }

    void everyWindowIsReadable_data() { AddPalettes(kDarkPalettes + QList<const char*>{"light"}); }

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
    void noLightGroundUnderADarkPalette_data() { AddPalettes(kDarkPalettes); }
    void noLightGroundUnderADarkPalette() {
        QFETCH(QString, palette);
        UsePalette(palette);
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

    // Under a dark palette the boxes, check boxes and radio buttons stand out from the
    // windows' grounds around them, by their edges or their fill, as the style draws
    // them: a ground as dark as the palette's boxes, with rims darker still, hid them.
    // The help pages are left out, as above. Where the palette's boxes are hardly darker
    // than its windows (grey-dark) no ground is both 3:1 from the boxes and dark enough
    // for white text, and the text wins.
    void controlsStandOutUnderADarkPalette_data() { AddPalettes({"breeze-dark", "fusion-dark"}); }
    void controlsStandOutUnderADarkPalette() {
        QFETCH(QString, palette);
        UsePalette(palette);
        QStringList faint;
        VisitEveryWindow([&faint](QWidget* window, const QString& name) {
            if (name == QLatin1String("help")) return;
            for (const QString& fault : FaintControls(window)) faint.append(name + QStringLiteral(": ") + fault);
        });
        if (QTest::currentTestFailed()) return;
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(PaletteContrastTest)
#include "PaletteContrastTest.moc"
