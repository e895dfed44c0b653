/*
 * Settles the size first, so the clamps below work with the final one.
 */
#include "AreaFit.h"

#include <algorithm>

QRect FitIntoArea(const QRect& outer, const QSize& least, const QRect& area) {
    const QSize size = outer.size().expandedTo(least).boundedTo(area.size()).expandedTo(QSize(1, 1));
    // right() is the last column inside: area 0 to 1919, width 800, gives 1120 at most.
    const int left = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int top = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}
