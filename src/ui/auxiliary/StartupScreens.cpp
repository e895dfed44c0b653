#include "StartupScreens.h"

#include "QuickStart.h"
#include "app/Globals.h"
#include "app/SystemServices.h"
#include "frmAbout.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>

namespace {

// The pause sleeps without repainting, so the splash must be on screen before it:
// wait (a little at most) until the window system has mapped and exposed it.
void WaitUntilDrawn(QWidget* window) {
    const QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired() && !(window->windowHandle() && window->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    window->repaint();
}

} // namespace

void ShowStartupScreens(QWidget* mainWindow) {
    ShowStartupScreens(mainWindow, Pause);
}

void ShowStartupScreens(QWidget* mainWindow, const SplashPause& pause) {
    {
        frmAbout splash(mainWindow);
        splash.EnterSplashMode();
        splash.show();
        WaitUntilDrawn(&splash);
        pause(3);
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    if (globals.gblShowQuickStart) {
        QuickStart window(mainWindow);
        window.exec();
    }
}
