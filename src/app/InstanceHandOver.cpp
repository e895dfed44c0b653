/*
 * Lets a second start of the program either carry on or wake the first one and give way. The
 * starting process probes the socket, asks the user only when something answers there, and on No
 * sends one fixed message. The process that called AcceptHandOvers compares each arriving message
 * with that same constant and shows its window.
 */
#include "InstanceHandOver.h"

#include "Globals.h"

#include "platform/SingleInstance.h"

#include <QMessageBox>
#include <QWidget>

namespace {

const QByteArray kRestoreMessage("restore");

} // namespace

bool AskRunAnotherInstance() {
    return QMessageBox::question(nullptr, QStringLiteral("ALREADY RUNNING"),
                                 globals.gblProgName +
                                     QStringLiteral(" is already running, launch another instance of it now?"),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool SettleSecondInstance(const QString& socketPath, const RunAnotherQuestion& askRunAnother) {
    if (!platform::IsInstanceRunning(socketPath)) return true;
    if (askRunAnother()) return true;
    // A failed hand-over is not reported: the running instance is there either way.
    platform::SendToRunningInstance(socketPath, kRestoreMessage);
    return false;
}

QLocalServer* AcceptHandOvers(const QString& socketPath, QObject* parent, std::function<QWidget*()> mainWindow) {
    return platform::ListenForInstances(socketPath, parent, [mainWindow](const QByteArray& message) {
        if (message != kRestoreMessage) return;
        // The window is looked up anew for each message, so one that arrives while there is none
        // is dropped.
        if (QWidget* window = mainWindow()) BringToFront(window);
    });
}

void BringToFront(QWidget* window) {
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window->showNormal();
    window->raise();
    window->activateWindow();
}
