#include "SystemServices.h"

#include "FramePlacement.h"

#include <QCoreApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <limits>

int PauseMilliseconds(float seconds) {
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    if (!(milliseconds >= 0) || milliseconds > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(milliseconds);
}

void Pause(float seconds) {
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(PauseMilliseconds(seconds)));
    QCoreApplication::processEvents();
}

void CenterForm(QWidget* window) {
    if (window == nullptr) return;
    // A window taller or wider than the screen is not centred above its edge: the
    // placement shrinks it to the screen's free area.
    FramePlacement::Apply(window, [window](const QSize& outer) {
        const QScreen* screen = window->screen();
        const QRect area = screen != nullptr ? screen->geometry() : QRect(QPoint(), outer);
        return QRect(
            QPoint(area.x() + area.width() / 2 - outer.width() / 2, area.y() + area.height() / 2 - outer.height() / 2),
            outer);
    });
}
