/*
 * Sounds the warning through QApplication, which ties callers to Qt Widgets.
 */
#include "SystemInfo.h"

#include <QApplication>

namespace platform {

void Beep() {
    QApplication::beep();
}

} // namespace platform
