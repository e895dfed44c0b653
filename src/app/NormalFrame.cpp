/*
 * Remembers a window's geometry and frame margins from its normal state, so that its outer
 * rectangle can still be told once it is minimised, maximised or full-screen. Watch attaches one
 * event filter per window, which refreshes the record on show, move, resize and state change.
 * OuterRect combines that record with Qt's own values and works without a watcher too.
 */
#include "NormalFrame.h"

#include <QEvent>
#include <QWidget>

namespace {

const char* const kObjectName = "NormalFrame";

bool IsNormal(const QWidget* window) {
    return !(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // QRect's right() is left + width - 1 on both rectangles, so the ones cancel: a frame 808 wide
    // at x 100 around 800 at x 104 gives 907 - 903 = 4.
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

NormalFrame* WatcherOf(const QWidget* window) {
    // Direct children only, as a child window may carry a watcher of its own.
    return window->findChild<NormalFrame*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

} // namespace

void NormalFrame::Watch(QWidget* window) {
    // The window owns the watcher as its parent.
    if (window != nullptr && WatcherOf(window) == nullptr) new NormalFrame(window);
}

QRect NormalFrame::OuterRect(const QWidget* window) {
    if (IsNormal(window)) return window->frameGeometry();
    const NormalFrame* watcher = WatcherOf(window);
    // Qt keeps the normal geometry of a maximised window only; a minimised one's is its geometry now.
    const bool maximised = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const QRect normal =
        maximised || watcher == nullptr || !watcher->normal_.isValid() ? window->normalGeometry() : watcher->normal_;
    if (!normal.isValid()) return window->frameGeometry();
    // Both sources leave the frame out: 800x600 with margins 4, 30, 4, 4 becomes 808x634.
    return normal.marginsAdded(watcher != nullptr && watcher->known_ ? watcher->margins_ : FrameMargins(window));
}

NormalFrame::NormalFrame(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QString::fromLatin1(kObjectName));
    window->installEventFilter(this);
    Remember();
}

bool NormalFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: Remember(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NormalFrame::Remember() {
    // Any other state would overwrite the normal geometry OuterRect relies on.
    if (!IsNormal(window_)) return;
    normal_ = window_->geometry();
    // Before the window manager has decorated the window, the frame is not known yet.
    if (!window_->isVisible() || window_->frameGeometry().size() == window_->size()) return;
    margins_ = FrameMargins(window_);
    known_ = true;
}
