#pragma once

#include <QRect>
#include <QSize>

// A window's outer rectangle brought into a screen's free area: no larger than the area
// (nor smaller than `least`, unless the area is), then moved as little as it takes to lie
// wholly inside it, title bar included. A stored or computed place of any value gives a
// window that can be seen, reached and moved.
QRect FitIntoArea(const QRect& outer, const QSize& least, const QRect& area);
