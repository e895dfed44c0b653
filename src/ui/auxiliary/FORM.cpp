#include "FORM.h"

#include "SoundPlayer.h"
#include "app/Globals.h"
#include "app/Twips.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

struct ScreenPlace {
    QRect screen;        // pixels, the screen the window is on
    SlideGeometry twips; // the window relative to that screen
};

ScreenPlace MeasureWindow(const QWidget* window) {
    const QScreen* on = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!on) return {};
    const QRect screen = on->geometry();
    const QRect frame = window->frameGeometry();
    return {screen,
            {PixelsToTwips(screen.width()), PixelsToTwips(screen.height()), PixelsToTwips(frame.x() - screen.x()),
             PixelsToTwips(frame.y() - screen.y()), PixelsToTwips(frame.width()), PixelsToTwips(frame.height())}};
}

// Lets the window system show one frame of the screen (repaints included, no user
// input): the moves of a slide are seen one by one rather than all within a few
// milliseconds.
void ShowOneFrame(const QWidget* window) {
    const QScreen* on = window->screen();
    const qreal rate = on != nullptr && on->refreshRate() >= 1 ? on->refreshRate() : 60.0;
    QEventLoop frame;
    QTimer::singleShot(static_cast<int>(std::lround(1000.0 / rate)), &frame, &QEventLoop::quit);
    frame.exec(QEventLoop::ExcludeUserInputEvents);
}

// Moves the window through every position of the plan, letting it repaint after each.
void RunSlide(QWidget* window, const SlidePlan& plan, const QRect& screen) {
    for (const double position : plan.positions) {
        const int pixels = TwipsToPixels(static_cast<int>(std::lround(position)));
        QPoint place = window->pos();
        if (plan.axis == SlideAxis::Left)
            place.setX(screen.x() + pixels);
        else
            place.setY(screen.y() + pixels);
        window->move(place);
        ShowOneFrame(window);
    }
}

} // namespace

void PlaySoundFile(const QString& soundFile, int flags) {
    const QString path = globals.gblSharePath + soundFile;
    if (!QFileInfo(path).isFile()) return;
    SoundPlayer::Instance().Play(path, (flags & kSoundAsync) == 0);
    QCoreApplication::processEvents();
}

SlideDirection ParseSlideDirection(const QString& direction) {
    const QString upper = direction.toUpper();
    if (upper == QLatin1String("UP")) return SlideDirection::Up;
    if (upper == QLatin1String("DOWN")) return SlideDirection::Down;
    if (upper == QLatin1String("LEFT")) return SlideDirection::Left;
    if (upper == QLatin1String("RIGHT")) return SlideDirection::Right;
    return SlideDirection::None;
}

void SlideFormIn(QWidget* window, const QString& direction) {
    const QPoint saved = window->pos();
    const ScreenPlace place = MeasureWindow(window);
    RunSlide(window, PlanSlideIn(ParseSlideDirection(direction), place.twips), place.screen);
    window->move(saved);
    PlaySoundFile(QStringLiteral("ClickBg.wav"));
}

void SlideFormOut(QWidget* window, const QString& direction) {
    PlaySoundFile(QStringLiteral("message2.wav"));
    const QPoint saved = window->pos();
    const ScreenPlace place = MeasureWindow(window);
    RunSlide(window, PlanSlideOut(ParseSlideDirection(direction), place.twips), place.screen);
    window->hide();
    window->move(saved);
}
