/*
 * Runs the slide effects on a real window and plays sound files through the shared SoundPlayer.
 * For the slides, a MoveRecorder notes each place the window passes, and the tests compare the
 * first place, the number of moves and the final position. For the sounds, a probe stands in for
 * the question whether an output device exists, and the count of its calls tells how far a
 * playback got.
 */
#include "AuxiliaryTestFolder.h"
#include "app/Twips.h"
#include "ui/auxiliary/FORM.h"
#include "ui/auxiliary/SoundPlayer.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

// Records every place a window is moved to while an effect runs.
class MoveRecorder : public QObject {
public:
    // Installed after the window is shown, so that its first placing is not recorded. The recorder
    // is declared after the window and goes first, which also takes the filter off.
    explicit MoveRecorder(QWidget* window) { window->installEventFilter(this); }
    QList<QPoint> places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) places.append(static_cast<QWidget*>(watched)->pos());
        // False passes the event on, so recording does not change how the window moves.
        return false;
    }
};

class FormEffectsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;
    // How often the player has asked for an output device since init().
    int probes_ = 0;

    QRect Screen() const { return QGuiApplication::primaryScreen()->geometry(); }

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        QVERIFY(folder_->isValid());
        probes_ = 0;
        // No sound by default: these tests are about where the window goes.
        SoundPlayer::Instance().SetOutputProbe([this] {
            ++probes_;
            return false;
        });
    }

    void cleanup() { folder_.reset(); }

    void slideInEndsAtItsPlace_data() {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("firstPlace"); // of the moving coordinate, relative to the screen
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Start places lie just outside the screen, for a window of 300 by 200. UP begins with its
        // top at the screen's height, down at -200, Left at the screen's width and RIGHT at -300.
        // Mixed spellings show that case does not matter.
        QTest::newRow("UP comes from below") << "UP" << true << true << screen.height();
        QTest::newRow("down in lower case") << "down" << true << true << -200;
        QTest::newRow("Left in mixed case") << "Left" << true << false << screen.width();
        QTest::newRow("RIGHT") << "RIGHT" << true << false << -300;
        QTest::newRow("unknown direction") << "sideways" << false << false << 0;
    }

    void slideInEndsAtItsPlace() {
        QFETCH(QString, direction);
        QFETCH(bool, moves);
        QFETCH(bool, vertical);
        QFETCH(int, firstPlace);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(Screen().x() + 100, Screen().y() + 120, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint place = window.pos();

        MoveRecorder recorder(&window);
        SlideFormIn(&window, direction);

        QCOMPARE(window.pos(), place);
        if (!moves) {
            // An unknown direction must not move the window at all, not even away and back.
            QVERIFY(recorder.places.isEmpty());
            return;
        }
        // More than ten moves show a slide rather than a single jump.
        QVERIFY(recorder.places.size() > 10);
        const QPoint first = recorder.places.first() - Screen().topLeft();
        QCOMPARE(vertical ? first.y() : first.x(), firstPlace);
        // The other coordinate has to be right from the first step: x stays 100 in a vertical
        // slide, y stays 120 in a horizontal one.
        QCOMPARE(vertical ? first.x() : first.y(), vertical ? 100 : 120);
    }

    void slideOutHidesAndRestores_data() {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("moves");
        QTest::newRow("up") << "up" << true;
        QTest::newRow("DOWN") << "DOWN" << true;
        QTest::newRow("LEFT") << "LEFT" << true;
        QTest::newRow("Right") << "Right" << true;
        // Without a direction there is no slide, but the window must still be hidden.
        QTest::newRow("empty direction") << "" << false;
    }

    void slideOutHidesAndRestores() {
        QFETCH(QString, direction);
        QFETCH(bool, moves);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(Screen().x() + 100, Screen().y() + 120, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint place = window.pos();

        MoveRecorder recorder(&window);
        SlideFormOut(&window, direction);

        QVERIFY(!window.isVisible());
        QCOMPARE(window.pos(), place);
        // Every move but the one back to the old place happened while it was shown.
        QCOMPARE(recorder.places.size() > 1, moves);
        // Shown again, the window must appear at its old place, not where the slide ended.
        window.show();
        QCOMPARE(window.pos(), place);
    }

    void missingSoundFileIsSilent() {
        // AddSounds() was not called, so the file does not exist. The count of 0 shows that the
        // player gives up before it asks for a device.
        PlaySoundFile(QStringLiteral("ClickBg.wav"));
        QCOMPARE(probes_, 0);
    }

    void noOutputDeviceReturnsAtOnce() {
        folder_->AddSounds();
        PlaySoundFile(QStringLiteral("message2.wav"));
        // The file is there this time, so the device is asked for once, and its "no" ends the
        // call.
        QCOMPARE(probes_, 1);
    }

    void deviceThatNeverReportsTheEndCannotHoldTheProgram() {
        // Claims a device where there may be none: the wait is bounded by the
        // sound's length, so both calls come back.
        folder_->AddSounds();
        SoundPlayer::Instance().SetOutputProbe([this] {
            ++probes_;
            return true;
        });
        PlaySoundFile(QStringLiteral("ClickBg.wav"));
        PlaySoundFile(QStringLiteral("message2.wav"));
        // One question for each sound: the answer is not remembered from the first call.
        QCOMPARE(probes_, 2);
    }

    void fileThatIsNoWaveIsSilent() {
        QFile bogus(globals.gblAppPath + QStringLiteral("ClickBg.wav"));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("not a sound at all");
        bogus.close();
        // The probe answers yes, so only the content can stop the sound. The count of 1 shows that
        // the device was asked for even though the file is no wave.
        SoundPlayer::Instance().SetOutputProbe([this] {
            ++probes_;
            return true;
        });
        PlaySoundFile(QStringLiteral("ClickBg.wav"));
        QCOMPARE(probes_, 1);
    }
};

QTEST_MAIN(FormEffectsTest)
#include "FormEffectsTest.moc"
