#include "FramePlacement.h"

#include "AreaFit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

const char* const kObjectName = "FramePlacement";

bool FrameKnown(const QWidget* window) {
    return window->frameGeometry().size() != window->size();
}

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool IsNormal(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The screen a wanted rectangle is meant for: the one under its centre, else the
// window's own (a damaged value may lie beyond every screen).
const QScreen* ScreenFor(const QWidget* window, const QRect& wanted) {
    if (const QScreen* screen = QGuiApplication::screenAt(wanted.center())) return screen;
    return window->screen();
}

} // namespace

void FramePlacement::Apply(QWidget* window, Wanted wanted) {
    delete window->findChild<FramePlacement*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    auto* placement = new FramePlacement(window, std::move(wanted));
    placement->Place();
}

void FramePlacement::WaitForFrame(QWidget* window, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (window->isVisible() && !FrameKnown(window) && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

FramePlacement::FramePlacement(QWidget* window, Wanted wanted)
    : QObject(window),
      window_(window),
      wanted_(std::move(wanted)) {
    setObjectName(QString::fromLatin1(kObjectName));
    window->installEventFilter(this);
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || placing_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Hide:
    case QEvent::Close: StandDown(); break;
    case QEvent::WindowStateChange:
        if (!IsNormal(window_)) StandDown();
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize: FrameEvent(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void FramePlacement::FrameEvent() {
    if (!window_->isVisible() || !FrameKnown(window_) || placePending_) return;
    if (FrameMargins(window_) != placedFor_) {
        // Placed once the window itself has seen the new frame: its smallest size
        // (which counts the frame) may change with it.
        placePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                placePending_ = false;
                // Moved or resized by someone else while the new frame was on its way: a
                // placement now would take that back.
                if (StillWherePlaced()) Place();
                else StandDown();
            },
            Qt::QueuedConnection);
    } else if (window_->size() != placed_.size().shrunkBy(placedFor_)) {
        // The frame is the one placed for: a new size came from elsewhere.
        StandDown();
    }
}

void FramePlacement::Place() {
    if (!IsNormal(window_)) return;
    const QMargins frame = FrameKnown(window_) ? FrameMargins(window_) : QMargins();
    const QRect wanted = wanted_(window_->frameGeometry().size());
    const QScreen* screen = ScreenFor(window_, wanted);
    if (screen == nullptr) return;
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize least = window_->minimumSize().expandedTo(window_->minimumSizeHint()) + extra;
    placed_ = FitIntoArea(wanted, least, screen->availableGeometry());
    placedFor_ = frame;
    placing_ = true;
    window_->resize(placed_.size() - extra);
    window_->move(placed_.topLeft());
    placing_ = false;
}

bool FramePlacement::StillWherePlaced() const {
    const QSize extra(placedFor_.left() + placedFor_.right(), placedFor_.top() + placedFor_.bottom());
    return window_->frameGeometry().topLeft() == placed_.topLeft() && window_->size() == placed_.size() - extra;
}

void FramePlacement::StandDown() {
    window_->removeEventFilter(this);
    deleteLater();
}
