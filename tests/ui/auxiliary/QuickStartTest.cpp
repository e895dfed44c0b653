/*
 * Drives the Quick Start window through Qt's event loop and checks what it shows, how it slides
 * and what it leaves in the settings file. Each test runs between init() and cleanup(), which give
 * it an empty home and program folder of its own. exec() and ShowStartupScreens() block while the
 * window is up, so the modal tests arm a ModalAction first, as a rule with AtItsPlace() so that it
 * acts once the slide-in is over. The setting tests then look at both the ini file and
 * globals.gblShowQuickStart. The tests of place, fit and texts do without a modal loop.
 */
#include "ui/auxiliary/QuickStart.h"
#include "../WindowFit.h"
#include "AuxiliaryTestFolder.h"
#include "ModalAction.h"
#include "app/IniFile.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "ui/auxiliary/SoundPlayer.h"
#include "ui/auxiliary/StartupScreens.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// The leftmost place a window was moved to while it was watched.
class LeftmostPlace : public QObject {
public:
    // Starts at the largest int so that the first move replaces it. A window that is not moved
    // leaves it there, and a check for x < 0 then fails.
    int x = std::numeric_limits<int>::max();
    // Returns false so that the watched window still gets its events. The cast needs the filter to
    // be installed on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) x = std::min(x, static_cast<QWidget*>(watched)->x());
        return false;
    }
};

} // namespace

// The Quick Start window and its setting, from a first start without settings to
// turning it off and on again from the Help menu.
class QuickStartTest : public QObject {
    Q_OBJECT

private:
    // Created anew for each test and each data row, since the constructor is what points HOME and
    // the paths in globals at the temporary folder.
    std::unique_ptr<AuxiliaryTestFolder> folder_;

    static QString StoredSetting() {
        return ReadIniString(QStringLiteral("General"), QStringLiteral("Show Quick Start"), QStringLiteral("<none>"),
                             globals.gblIniFile);
    }

    // Arrived at its place near the upper left corner: the slide-in is over.
    static bool AtItsPlace(QuickStart* window) {
        // The primary screen need not start at 0,0 in a desktop of several screens, so its origin
        // is added. pos() counts the window frame, if there is one.
        const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
        return window->pos() == origin + QPoint(TwipsToPixels(100), TwipsToPixels(100));
    }

    // Finds the box by object name; renaming it in the window gives null here, which the callers
    // dereference.
    static QCheckBox* Box(QuickStart* window) {
        return window->findChild<QCheckBox*>(QStringLiteral("chkDoNotShowAgain"));
    }

    static void ClickClose(QuickStart* window) {
        window->findChild<QPushButton*>(QStringLiteral("btnCloseWindow"))->click();
    }

    // Asks for the class by name, which needs no header of the splash window. Hidden windows are
    // in the list too, hence the isVisible() test.
    static bool SplashIsUp() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [](const QWidget* window) { return window->inherits("frmAbout") && window->isVisible(); });
    }

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
        // Set before each test, which also replaces the counting probe of the sound test: that one
        // refers to a local variable of a test that has ended.
        SoundPlayer::Instance().SetOutputProbe([] { return false; });
        globals.gblShowQuickStart = false; // as in a fresh process, before the settings are read
    }

    // Destroying the folder deletes it from disk. The environment and the paths in globals keep
    // pointing there until the next init().
    void cleanup() { folder_.reset(); }

    // With no ini file yet, the window must come up unticked, and closing it must write "Yes".
    // `ticked` starts as true, so the test cannot pass on its initial value.
    void firstStartShowsItUntickedAndClosingKeepsItOn() {
        Settings::Load();
        QWidget mainWindow;
        mainWindow.show();
        bool ticked = true;
        ModalAction<QuickStart> close(
            [&ticked](QuickStart* window) {
                ticked = Box(window)->isChecked();
                ClickClose(window);
            },
            AtItsPlace);
        QList<float> pauses;
        bool splashUp = false;
        // The callback takes the place of the real wait: it notes the length asked for and whether
        // the splash window is up at that moment, and returns at once.
        ShowStartupScreens(&mainWindow, [&](float seconds) {
            pauses.append(seconds);
            splashUp = SplashIsUp();
        });
        // The braces make a list with the one element 3, not three elements: exactly one pause of
        // three seconds is expected.
        QCOMPARE(pauses, QList<float>{3});
        QVERIFY(splashUp);
        QVERIFY(close.seen());
        QVERIFY(!ticked);
        QCOMPARE(StoredSetting(), QStringLiteral("Yes"));
        QVERIFY(globals.gblShowQuickStart);
    }

    void tickAndCloseWritesNoAndTheNextStartShowsNothing() {
        globals.gblShowQuickStart = true;
        {
            // The inner block destroys this window and its action before the second start is
            // played, so that neither can be mistaken for the new ones.
            QuickStart window;
            ModalAction<QuickStart> tickAndClose(
                [](QuickStart* shown) {
                    Box(shown)->click();
                    ClickClose(shown);
                },
                AtItsPlace);
            window.exec();
            QVERIFY(tickAndClose.seen());
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(StoredSetting(), QStringLiteral("No"));
        QVERIFY(!globals.gblShowQuickStart);

        // The flag is put back to its state in a fresh process. Load() must now leave it off
        // because of the stored "No", whereas the first start without an entry ends with it on.
        globals.gblShowQuickStart = false;
        Settings::Load();
        QVERIFY(!globals.gblShowQuickStart);
        QWidget mainWindow;
        mainWindow.show();
        // Has no `ready` condition, so it would act on a window still sliding in. Rejecting the
        // window lets a failing test go on to its check instead of waiting in the modal loop.
        ModalAction<QuickStart> unexpected([](QuickStart* shown) { shown->reject(); });
        ShowStartupScreens(&mainWindow, [](float) {});
        QVERIFY(!unexpected.seen());
    }

    // The box says "do not show", so it is the reverse of the flag: stored "No" means ticked, and
    // unticking it must store "Yes".
    void fromTheHelpMenuWithTheSettingOffTheBoxIsTicked() {
        QVERIFY(WriteIniString(QStringLiteral("General"), QStringLiteral("Show Quick Start"), QStringLiteral("No"),
                               globals.gblIniFile));
        Settings::Load();
        bool ticked = false;
        QuickStart window;
        ModalAction<QuickStart> untickAndClose(
            [&ticked](QuickStart* shown) {
                ticked = Box(shown)->isChecked();
                Box(shown)->click();
                ClickClose(shown);
            },
            AtItsPlace);
        window.exec();
        QVERIFY(ticked);
        QCOMPARE(StoredSetting(), QStringLiteral("Yes"));
        Settings::Load();
        QVERIFY(globals.gblShowQuickStart);
    }

    void everyWayOfClosingStoresTheSetting_data() {
        QTest::addColumn<bool>("showAtStart");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        for (const QString& how : {QStringLiteral("button"), QStringLiteral("close box"), QStringLiteral("Esc")}) {
            // Three ways of closing times two settings give six rows, such as "off, Esc". The
            // plain literal "Yes" goes into the column as a QString.
            QTest::addRow("on, %s", qPrintable(how)) << true << how << "Yes";
            QTest::addRow("off, %s", qPrintable(how)) << false << how << "No";
        }
    }

    void everyWayOfClosingStoresTheSetting() {
        QFETCH(bool, showAtStart);
        QFETCH(QString, how);
        QFETCH(QString, stored);
        globals.gblShowQuickStart = showAtStart;
        QuickStart window;
        ModalAction<QuickStart> close(
            [how](QuickStart* shown) {
                if (how == QLatin1String("button"))
                    ClickClose(shown);
                else if (how == QLatin1String("close box"))
                    shown->close();
                else
                    QTest::keyClick(shown, Qt::Key_Escape);
            },
            AtItsPlace);
        window.exec();
        QVERIFY(close.seen());
        QCOMPARE(StoredSetting(), stored);
        // The box was not touched, so the flag must come out as it went in, whichever way the
        // window was closed.
        QCOMPARE(globals.gblShowQuickStart, showAtStart);
    }

    // Esc used to close the window on the spot, without the slide and the sound.
    void everyWayOfClosingSlidesOffWithTheCloseSound_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"button", "close box", "Esc"}) QTest::newRow(how) << QString::fromLatin1(how);
    }

    void everyWayOfClosingSlidesOffWithTheCloseSound() {
        QFETCH(QString, how);
        folder_->AddSounds();
        int soundsAsked = 0;
        SoundPlayer::Instance().SetOutputProbe([&soundsAsked] {
            ++soundsAsked;
            return false;
        });
        QuickStart window;
        LeftmostPlace leftmost;
        int soundsBeforeClosing = -1;
        ModalAction<QuickStart> close(
            [&](QuickStart* shown) {
                // Taken when the window has arrived, so that questions asked during opening do not
                // count. The filter goes on at the same moment and sees only the moves after it.
                soundsBeforeClosing = soundsAsked;
                shown->installEventFilter(&leftmost);
                if (how == QLatin1String("button"))
                    ClickClose(shown);
                else if (how == QLatin1String("close box"))
                    shown->close();
                else
                    QTest::keyClick(shown, Qt::Key_Escape);
            },
            AtItsPlace);
        window.exec();
        // Has to come before the count: if the action never ran, soundsBeforeClosing is still -1,
        // and no question at all would match -1 + 1.
        QVERIFY(close.seen());
        QCOMPARE(soundsAsked, soundsBeforeClosing + 1);
        QVERIFY(leftmost.x < 0);
    }

    // Under a window manager the window's inside used to land at the place, its title
    // bar above the screen.
    void frameComesToRestNearTheCorner() {
        QuickStart window;
        // show() returns at once, unlike exec(), and the QTRY macro below keeps events running
        // while it repeats its condition.
        window.show();
        const QPoint place =
            QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(TwipsToPixels(100), TwipsToPixels(100));
        // Framed and there: the slide comes down to the place and ends at it, so the frame
        // is never there before (the inside was, when the frame was not known yet).
        const bool manager = QGuiApplication::platformName() != QLatin1String("offscreen");
        QTRY_VERIFY2_WITH_TIMEOUT(
            (!manager || window.frameGeometry().size() != window.size()) && window.frameGeometry().topLeft() == place,
            qPrintable(
                QStringLiteral("frame at %1,%2").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())),
            30000);
        window.done(QDialog::Accepted);
    }

    // On a screen smaller than the window (1024×768 at scale 2) Close and the check box
    // lay below the screen's edge: the window fits the free area and Close, which has
    // the focus, is shown whole.
    void fitsASmallScreenWithCloseInView() {
        QuickStart window;
        window.show();
        auto* close = window.findChild<QPushButton*>(QStringLiteral("btnCloseWindow"));
        close->setFocus(Qt::TabFocusReason);
        const QRect area = window.screen()->availableGeometry();
        // Until the frame is known, frameGeometry() equals geometry(), and the fit would be judged
        // without the title bar. Waiting for them to differ rules that out.
        QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry() != window.geometry() && area.contains(window.frameGeometry()) &&
                                     ShownWhole(close),
                                 10000);
        window.done(QDialog::Accepted);
    }

    void showsItsTextsAtItsSize() {
        QuickStart window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Quick Start"));
        // At 15 twips to the pixel this is 633 by 431 pixels.
        QCOMPARE(window.size(), QSize(TwipsToPixels(9495), TwipsToPixels(6465)));
        // Compared character by character, including the two full stops at the end; & marks the
        // access key.
        QCOMPARE(Box(&window)->text(),
                 QStringLiteral("Do not &show this \"Quick Start\" information automatically at startup.."));
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("btnCloseWindow"))->text(), QStringLiteral("&Close"));
        const auto text = [&window](const char* name) {
            return window.findChild<QLabel*>(QLatin1String(name))->text();
        };
        QVERIFY(text("Label1_2").startsWith(QStringLiteral("Trawlix is a very easy-to-use tool")));
        QVERIFY(text("Label1_2").contains(QStringLiteral("at once.  Just point")));
        QVERIFY(text("Label1_3").endsWith(QStringLiteral("easily reuse search term lists.")));
        QVERIFY(text("Label1_1").contains(QStringLiteral("found results.  If you")));
        // The paragraphs grow with their text but never run into each other or the bars.
        const auto bottom = [&window](const char* name) {
            return window.findChild<QLabel*>(QLatin1String(name))->geometry().bottom();
        };
        const auto top = [&window](const char* name) {
            return window.findChild<QLabel*>(QLatin1String(name))->geometry().top();
        };
        // bottom() is the last row inside a label: top 10 and height 20 give 29. The next label
        // may therefore start at 30 but not at 29.
        QVERIFY(bottom("Label1_2") < top("Label1_3"));
        QVERIFY(bottom("Label1_3") < top("Label1_1"));
        QVERIFY(bottom("Label1_1") < top("lblBottomSeparator_2"));
    }
};

// The test class is declared in a .cpp file, so its moc code must be included here, after the
// class.
QTEST_MAIN(QuickStartTest)
#include "QuickStartTest.moc"
