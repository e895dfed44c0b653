#include "FramePlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kObjectName = "FramePlacement";

// How long after the frame first becomes known a change of it still moves the window:
// window managers report a frame in steps (sides first, the title bar later).
constexpr int kSettleMilliseconds = 1000;

bool FrameKnown(const QWidget* window) {
    return window->frameGeometry().size() != window->size();
}

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

} // namespace

void FramePlacement::Apply(QWidget* window, std::function<void()> place) {
    delete window->findChild<FramePlacement*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    place();
    if (!window->isVisible() && !FrameKnown(window)) new FramePlacement(window, std::move(place));
}

void FramePlacement::WaitForFrame(QWidget* window, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (window->isVisible() && !FrameKnown(window) && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

FramePlacement::FramePlacement(QWidget* window, std::function<void()> place)
    : QObject(window),
      window_(window),
      place_(std::move(place)) {
    setObjectName(QString::fromLatin1(kObjectName));
    window->installEventFilter(this);
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && window_->isVisible()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide || type == QEvent::Close) {
            window_->removeEventFilter(this);
            deleteLater();
        } else if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && FrameKnown(window_)) {
            PlaceForFrame();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FramePlacement::PlaceForFrame() {
    // The placement's own resizing (and what the window does about it) is not a change.
    if (placing_ || (placed_ && FrameMargins(window_) == placedFor_)) return;
    if (!placed_)
        QTimer::singleShot(kSettleMilliseconds, this, [this] {
            window_->removeEventFilter(this);
            deleteLater();
        });
    placed_ = true;
    if (!(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        placing_ = true;
        place_();
        placing_ = false;
    }
    placedFor_ = FrameMargins(window_);
}
