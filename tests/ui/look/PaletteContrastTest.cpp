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

    // Collects the unreadable texts of `window` under `name`; false when the window never
    // came on screen.
    [[nodiscard]] static bool Check(QWidget* window, const QString& name, QStringList* faults) {
        if (!QTest::qWaitForWindowExposed(window)) return false;
        KeepPicture(window, QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('-') + name);
        for (const QString& fault : UnreadableTexts(window)) faults->append(name + QStringLiteral(": ") + fault);
        return true;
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
        main_ = std::make_unique<frmMain>();
        main_->Load();
        txtSearchTerms(main_.get())->setPlainText(QStringLiteral("red\ngreen"));
        QStringList faults;
        QVERIFY(Check(main_.get(), QStringLiteral("main"), &faults));

        viewer::frmDisplay viewer(main_.get());
        viewer.Load();
        viewer.show();
        QVERIFY(viewer.findChild<QLabel*>(QStringLiteral("lblSkipped"))->isVisible());
        QVERIFY(Check(&viewer, QStringLiteral("viewer"), &faults));
        emit viewer.findChild<QLabel*>(QStringLiteral("lblSkipped"))->linkActivated(QStringLiteral("show"));
        auto* skippedList = viewer.findChild<viewer::SkippedListDialog*>();
        QVERIFY(skippedList);
        QVERIFY(Check(skippedList, QStringLiteral("skipped"), &faults));
        skippedList->close();
        viewer.findChild<QAction*>(QStringLiteral("MenuViewTerms"))->trigger();
        auto* terms = viewer.findChild<viewer::frmTerms*>();
        QVERIFY(terms);
        QVERIFY(Check(terms, QStringLiteral("terms"), &faults));
        terms->hide();
        viewer.hide();

        StatusForm progress;
        progress.show();
        QVERIFY(Check(&progress, QStringLiteral("progress"), &faults));
        progress.hide();

        QuickStart quickStart(main_.get());
        quickStart.show();
        QVERIFY(Check(&quickStart, QStringLiteral("quickstart"), &faults));
        quickStart.hide();

        frmAbout about(main_.get());
        about.show();
        QVERIFY(Check(&about, QStringLiteral("about"), &faults));
        about.hide();

        HelpWindow* help = HelpWindow::ShowContext(main_.get(), globals.gblHelpFile, 1);
        QVERIFY(help);
        QVERIFY(Check(help, QStringLiteral("help"), &faults));
        help->close();
        for (const QString& fault : std::as_const(faults)) qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.isEmpty(), "texts that do not stand out enough, listed above");
    }
};

QTEST_MAIN(PaletteContrastTest)
#include "PaletteContrastTest.moc"
