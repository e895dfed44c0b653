#include "SessionEnd.h"

#include "frmMain.h"
#include "platform/QuitSignals.h"

#include <QGuiApplication>
#include <QSessionManager>

SessionEnd::SessionEnd(frmMain* window) : QObject(window), quitSignals_(new platform::QuitSignals(this)) {
    // Queued, so that a signal that comes while a message box or the viewer is up
    // closes the window from the event loop, never from inside another handler.
    connect(quitSignals_, &platform::QuitSignals::received, window, &QWidget::close, Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::commitDataRequest, window, [window](QSessionManager&) { window->SaveState(); });
}

SessionEnd::~SessionEnd() = default;
