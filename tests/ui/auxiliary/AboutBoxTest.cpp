/*
 * Checks where the about box appears, what it shows, how it closes and how it looks as a splash.
 * Each test makes its own plain QWidget as the main window and builds frmAbout on it, because the
 * box takes its place from that parent. init() sets up the throw-away folders and globals first
 * and tells the sound player that there is no output device.
 */
#include "AuxiliaryTestFolder.h"
#include "ModalAction.h"
#include "app/Twips.h"
#include "ui/auxiliary/SoundPlayer.h"
#include "ui/auxiliary/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// The about box over the main window, closing it with Ok or Esc, and its cut-down
// form as the start-up splash.
class AboutBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
        // The player is one shared object, so the probe is set again before every test. Answering
        // false keeps the tests independent of the machine's sound device.
        SoundPlayer::Instance().SetOutputProbe([] { return false; });
    }

    void cleanup() { folder_.reset(); }

    void centredOverTheMainWindow_data() {
        QTest::addColumn<QRect>("mainWindow"); // relative to the screen's top-left corner
        QTest::newRow("middle of the screen") << QRect(200, 150, 510, 456);
        QTest::newRow("upper left corner") << QRect(0, 0, 600, 500);
        QTest::newRow("partly above and left of the screen") << QRect(-300, -200, 510, 456);
        QTest::newRow("partly right of the screen") << QRect(900, 300, 510, 456);
        QTest::newRow("smaller than the box") << QRect(300, 300, 200, 100);
    }

    // The place is compared before show(), so the constructor alone must have worked it out. For
    // the first row the middle of the main window is 200 + 510 / 2 = 455 across and 150 + 456 / 2
    // = 378 down, and half the box is taken off each. The rows partly off the screen use the same
    // sum: the box is not pushed back onto the screen.
    void centredOverTheMainWindow() {
        QFETCH(QRect, mainWindow);
        const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
        // Without a frame, the geometry set here is also the outer rectangle that the box is
        // centred on.
        QWidget main(nullptr, Qt::FramelessWindowHint);
        // Shifted by the screen's origin, as a primary screen need not begin at 0,0.
        main.setGeometry(mainWindow.translated(origin));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        frmAbout box(&main);
        const QRect outer = main.frameGeometry();
        QCOMPARE(box.pos(), QPoint(outer.x() + outer.width() / 2 - box.width() / 2,
                                   outer.y() + outer.height() / 2 - box.height() / 2));
        box.show();
        QCOMPARE(box.frameGeometry().center().x() - outer.center().x(), 0);
        // Centres are whole pixels, so halving the heights may put them one apart.
        QVERIFY(qAbs(box.frameGeometry().center().y() - outer.center().y()) <= 1);
    }

    void showsTheVersionAndItsButtons() {
        QWidget main;
        frmAbout box(&main);
        box.show();
        // The same version that AuxiliaryTestFolder puts into gblVersion.
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.6.2"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Trawlix"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Label6"))->text(), QStringLiteral("ALL RIGHTS RESERVED"));
        QCOMPARE(box.windowTitle(), QString());
        QCOMPARE(box.size(), QSize(TwipsToPixels(6930), TwipsToPixels(5160)));
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("BtnOk"));
        auto* updates = box.findChild<QPushButton*>(QStringLiteral("btnCheckForUpdates"));
        QCOMPARE(ok->text(), QStringLiteral("&Ok"));
        QCOMPARE(updates->text(), QStringLiteral("Check for &Updates ..."));
        QVERIFY(ok->isVisible());
        QVERIFY(updates->isVisible());
    }

    void okAndEscCloseAndShowTheMainWindow_data() {
        QTest::addColumn<bool>("useEsc");
        QTest::newRow("Ok") << false;
        QTest::newRow("Esc") << true;
    }

    // The main window is deliberately not shown beforehand: closing the box has to bring it up,
    // which is checked after exec().
    void okAndEscCloseAndShowTheMainWindow() {
        QFETCH(bool, useEsc);
        QWidget main;
        main.resize(500, 400);
        frmAbout box(&main);
        const QPoint place = box.pos();
        // Must be set up before exec(), which does not return until the box is closed.
        ModalAction<frmAbout> close([useEsc](frmAbout* shown) {
            if (useEsc)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                shown->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        });
        // Esc has to give Accepted as well, although a plain QDialog answers it with Rejected.
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(close.seen());
        QVERIFY(main.isVisible());
        QVERIFY(!box.isVisible());
        QCOMPARE(box.pos(), place);
        // No wait cursor may be left behind once the box has closed.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void splashHasNoButtonsAndIsCutBelowOk() {
        QWidget main;
        main.resize(500, 400);
        main.show();
        frmAbout splash(&main);
        // Called before show(), so the splash first appears in its cut-down form.
        splash.EnterSplashMode();
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // The height drops from 5160 to 4240 twips while the width stays that of the full box.
        QCOMPARE(splash.height(), TwipsToPixels(4240));
        QCOMPARE(splash.width(), TwipsToPixels(6930));
        QCOMPARE(splash.windowTitle(), QString());
        // isHidden() tells that the button itself was hidden, whatever the state of its parent.
        QVERIFY(splash.findChild<QPushButton*>(QStringLiteral("BtnOk"))->isHidden());
        QVERIFY(splash.findChild<QPushButton*>(QStringLiteral("btnCheckForUpdates"))->isHidden());
        QVERIFY(!splash.isModal());
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.6.2"));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
