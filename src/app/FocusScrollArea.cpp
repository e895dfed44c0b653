#include "FocusScrollArea.h"

#include <QApplication>

namespace {

// Room kept around a control scrolled into view, so its frame and focus mark show too.
constexpr int kFocusMargin = 6;

} // namespace

FocusScrollArea::FocusScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The focus goes to the controls, never to the area around them.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    // The window's own background shows where the controls end, not the area's base.
    viewport()->setBackgroundRole(content->backgroundRole());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void FocusScrollArea::FocusChanged(QWidget* now) {
    if (now != nullptr && widget() != nullptr && widget()->isAncestorOf(now))
        ensureWidgetVisible(now, kFocusMargin, kFocusMargin);
}
