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
    FramePlacement::Apply(window, [window] {
        const QScreen* screen = window->screen();
        if (screen == nullptr) return;
        const QRect area = screen->geometry();
        const QSize outer = window->frameGeometry().size();
        window->move(area.x() + area.width() / 2 - outer.width() / 2,
                     area.y() + area.height() / 2 - outer.height() / 2);
    });
}
