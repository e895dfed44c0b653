/*
 * Checks FormPosition() on real windows: called with 2 it saves a window's place in the settings
 * file, called with 1 it restores that place or centres the window. The key is taken from the
 * window's caption, so the tests set the title before the call. A stored value is four fields of
 * eight characters, left, top, width and height, in twips at 15 to the pixel. A second window with
 * the same caption usually shows what was saved. CenterForm() is checked at the end.
 */
#include "app/FormPosition.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/SystemServices.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Saving and restoring real windows' places through the settings file.
class FormPositionTest : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests, which is why init() gives each test function a settings file name
    // of its own.
    QTemporaryDir dir_;

    static QString Stored(const QString& key) {
        return ReadIniString(QStringLiteral("General"), key, QStringLiteral("<none>"), globals.gblIniFile);
    }
    // Counts from the whole screen, panels included: on 1920 x 1080 a window of 300 x 200 is
    // expected at 810, 440.
    static QPoint CentreFor(const QSize& size) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        return QPoint(screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2);
    }

private slots:
    void init() {
        // Runs before each data row too, but the name holds only the function, so the rows of one
        // test share a file.
        globals.gblIniFile = dir_.filePath(QStringLiteral("trawlix-%1.ini").arg(QTest::currentTestFunction()));
    }

    void nothingStoredCentresAtPresentSize_data() {
        QTest::addColumn<QString>("stored");
        // A null text means that no key is written. This row has to come first, because the next
        // one leaves a value in the file they share.
        QTest::newRow("no key") << QString();
        QTest::newRow("literal marker") << QStringLiteral("NOT PREVIOUSLY LOADED");
    }
    void nothingStoredCentresAtPresentSize() {
        QFETCH(QString, stored);
        if (!stored.isNull())
            WriteIniString(QStringLiteral("General"), QStringLiteral("Trawlix"), stored, globals.gblIniFile);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Trawlix"));
        window.setGeometry(10, 20, 300, 200);
        FormPosition(&window, 1);
        QCOMPARE(window.pos(), CentreFor(QSize(300, 200)));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void savedPlaceComesBackInAnotherWindow_data() {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QRect>("restored");
        // 74, 119, 510 and 456 pixels times 15 are 1110, 1785, 7650 and 6840 twips, each padded to
        // eight digits. In the next row the top of -4 becomes "-0000060": the sign takes one of
        // the eight places.
        QTest::newRow("design place") << QRect(74, 119, 510, 456) << QStringLiteral("00001110000017850000765000006840")
                                      << QRect(74, 119, 510, 456);
        // Kept as it was, and back on the screen, title bar and all, at the next start.
        QTest::newRow("partly above the screen")
            << QRect(0, -4, 510, 456) << QStringLiteral("00000000-00000600000765000006840") << QRect(0, 0, 510, 456);
    }
    void savedPlaceComesBackInAnotherWindow() {
        QFETCH(QRect, geometry);
        QFETCH(QString, stored);
        QFETCH(QRect, restored);
        {
            // Destroyed before the second window is made, so the place can reach that one through
            // the settings file only.
            QWidget window;
            window.setWindowTitle(QStringLiteral("Trawlix"));
            window.setGeometry(geometry);
            FormPosition(&window, 2);
        }
        QCOMPARE(Stored(QStringLiteral("Trawlix")), stored);
        QWidget again;
        again.setWindowTitle(QStringLiteral("Trawlix"));
        // A size unlike the stored one, so that the comparison also proves the size was restored.
        again.resize(100, 100);
        FormPosition(&again, 1);
        QCOMPARE(again.geometry(), restored);
    }

    // A damaged value used to be followed blindly, title bar off the screen included.
    void damagedValueKeepsTheTitleBarReachable_data() {
        QTest::addColumn<QString>("stored");
        // The second field, "-0015000", is 1000 pixels above the screen.
        QTest::newRow("far above") << QStringLiteral("00001110-00150000000765000006840");
        QTest::newRow("far left") << QStringLiteral("-99999990000178500007650000068400");
        QTest::newRow("far right") << QStringLiteral("09999999000017850000765000006840");
        QTest::newRow("far below") << QStringLiteral("00001110099999990000765000006840");
        QTest::newRow("garbled") << QStringLiteral("-x-y-z-\u00e900-000-1500garbage!");
    }
    void damagedValueKeepsTheTitleBarReachable() {
        QFETCH(QString, stored);
        WriteIniString(QStringLiteral("General"), QStringLiteral("Trawlix"), stored, globals.gblIniFile);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Trawlix"));
        window.setMinimumSize(300, 200); // as the program's windows have one
        FormPosition(&window, 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        const QRect area = window.screen()->availableVirtualGeometry();
        // Read once, for the failure text only. The check asks the window afresh on every try,
        // since a window manager may move it after it is exposed.
        const QRect frame = window.frameGeometry();
        // 46 pixels after the integer division. On an area of 1280 x 800 at 0, 0 the top may lie
        // from -4 to 753 and the left edge at 1233 at most; the right edge has to reach 45, as
        // QRect::right() is the last column inside.
        const int grip = 700 / 15;
        QTRY_VERIFY2(
            window.frameGeometry().top() >= area.top() - 4 && window.frameGeometry().top() <= area.bottom() - grip &&
                window.frameGeometry().left() <= area.right() - grip &&
                window.frameGeometry().right() >= area.left() + grip - 1,
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    }

    // Window-system events that came in after the minimise moved the minimised window,
    // and a close then saved that place as the one to come back to.
    void minimisedWindowSavesThePlaceItLeft() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Trawlix"));
        FormPosition(&window, 2); // watched from before it is shown, as the program's windows are
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        window.setGeometry(100, 120, 400, 300);
        QTRY_COMPARE(window.geometry(), QRect(100, 120, 400, 300));
        // The frame is what counts here: the second window is never shown and has no frame, so its
        // geometry() is compared with the whole saved rectangle.
        const QRect normal = window.frameGeometry();
        window.setWindowState(Qt::WindowMinimized);
        window.move(300, 700); // as a late event from the window manager does
        FormPosition(&window, 2);
        QWidget again;
        again.setWindowTitle(QStringLiteral("Trawlix"));
        FormPosition(&again, 1);
        QCOMPARE(again.geometry(), normal);
    }

    void offScreenWindowIsNeitherSavedNorMoved() {
        // A good value is stored first. Saving must leave it as it is, and restoring must not
        // apply it, or the window would jump to 74, 119.
        WriteIniString(QStringLiteral("General"), QStringLiteral("Trawlix"),
                       QStringLiteral("00001110000017850000765000006840"), globals.gblIniFile);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Trawlix"));
        window.setGeometry(-300, 10, 330, 200); // only 30 pixels (450 twips) left on the screen
        FormPosition(&window, 2);
        QCOMPARE(Stored(QStringLiteral("Trawlix")), QStringLiteral("00001110000017850000765000006840"));
        FormPosition(&window, 1);
        QCOMPARE(window.geometry(), QRect(-300, 10, 330, 200));
    }

    void viewerCaptionsShareTheFoundTextKey() {
        QWidget viewer;
        viewer.setWindowTitle(QStringLiteral("Found Text - /home/someone/found.txt"));
        viewer.setGeometry(30, 40, 400, 300);
        FormPosition(&viewer, 2);
        // The path after "Found Text" is not part of the key. 30, 40, 400 and 300 pixels are 450,
        // 600, 6000 and 4500 twips.
        QCOMPARE(Stored(QStringLiteral("Found Text")), QStringLiteral("00000450000006000000600000004500"));
        QWidget other;
        other.setWindowTitle(QStringLiteral("Found Text"));
        FormPosition(&other, 1);
        QCOMPARE(other.geometry(), QRect(30, 40, 400, 300));
    }

    void blankCaptionIsNotSaved() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("   "));
        window.setGeometry(30, 40, 400, 300);
        FormPosition(&window, 2);
        // Nothing else in this test writes settings, so even the file's existence would mean that
        // something was saved.
        QVERIFY(!QFile::exists(globals.gblIniFile));
    }

    // Centring a window larger than the screen put its title bar above the screen: it
    // is shrunk to the screen's free area instead.
    void centreFormOfOversizedWindowShrinksItToTheScreen() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setGeometry(0, 0, area.width() + 200, area.height() + 100);
        CenterForm(&window);
        QCOMPARE(window.geometry(), area);
    }
};

// Supplies main() with a QApplication. The class has Q_OBJECT in a .cpp file, so the moc output is
// included below it.
QTEST_MAIN(FormPositionTest)
#include "FormPositionTest.moc"
