#pragma once

#include <QString>
#include <QWidget>

// True when the whole of `control` can be seen in its window: no ancestor, up to the
// window, cuts any of it off (a control beyond a window's edge, or scrolled away).
inline bool ShownWhole(const QWidget* control) {
    if (!control->isVisible()) return false;
    QRect rect = control->rect();
    const QWidget* inner = control;
    while (!inner->isWindow()) {
        const QWidget* outer = inner->parentWidget();
        rect.translate(inner->pos());
        if (!outer->rect().contains(rect)) return false;
        inner = outer;
    }
    return true;
}

// A window's frame as "x,y widthxheight", for a failure message.
inline QString FrameText(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}
