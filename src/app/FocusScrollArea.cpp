#include "FocusScrollArea.h"

#include <QApplication>
#include <QScrollBar>

namespace {

// Room kept around a control scrolled into view, so its frame and focus mark show too.
constexpr int kFocusMargin = 6;

// Scrolls `bar` as little as it takes to show the stretch from `start` to `end` in
// `room`; a stretch longer than the room shows its start.
void Reveal(QScrollBar* bar, int start, int end, int room) {
    int value = bar->value();
    if (end - value > room) value = end - room;
    if (start < value) value = start;
    bar->setValue(value);
}

} // namespace

FocusScrollArea::FocusScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The focus goes to the controls, never to the area around them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    // The window's own background shows where the controls end, not the area's base.
    viewport()->setBackgroundRole(content->backgroundRole());
    following_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

FocusScrollArea::~FocusScrollArea() {
    disconnect(following_);
}

void FocusScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // A window made smaller (as when it is fitted to the screen) keeps the focus in view.
    FocusChanged(QApplication::focusWidget());
}

void FocusScrollArea::FocusChanged(QWidget* now) {
    if (now == nullptr || widget() == nullptr || !widget()->isAncestorOf(now)) return;
    // The whole control, not only its text cursor as ensureWidgetVisible() has it: a box's
    // cursor in its first line left the rest of the box below the window's edge.
    const QRect wanted = QRect(now->mapTo(widget(), QPoint()), now->size())
                             .adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin, kFocusMargin);
    Reveal(horizontalScrollBar(), wanted.left(), wanted.left() + wanted.width(), viewport()->width());
    Reveal(verticalScrollBar(), wanted.top(), wanted.top() + wanted.height(), viewport()->height());
}
