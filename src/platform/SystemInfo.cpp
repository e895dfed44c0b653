#include "SystemInfo.h"

#include <QApplication>

namespace platform {

OsVersion QueryOsVersion()
{
    return OsVersion{2, 10, 0};
}

void Beep()
{
    QApplication::beep();
}

} // namespace platform
