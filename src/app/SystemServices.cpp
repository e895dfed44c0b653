#include "SystemServices.h"

#include "FramePlacement.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

bool ProgramExists(const QString& program)
{
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isFile();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Abort, Retry or Ignore after a failure to start or wait; true means Retry.
bool AskRetry(const QProcess& process, const QString& commandLine)
{
    const QString text = QString::number(static_cast<int>(process.error())) + QStringLiteral(" - ")
        + process.errorString() + QStringLiteral("\n\n") + commandLine;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("MM Error - RUN {wait}"), text,
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
    box.setDefaultButton(QMessageBox::Retry);
    return box.exec() == QMessageBox::Retry;
}

} // namespace

void RunAndWait(const QString& commandLine)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    if (!ProgramExists(program))
        return;
    for (;;) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
        process.start(program, arguments);
        if (process.waitForStarted(-1)) {
            process.waitForFinished(-1);
            return;
        }
        if (!AskRetry(process, commandLine))
            return;
    }
}

QString GetWindowsVersionName(int platformId, int major, int minor)
{
    if (platformId == 1) {
        switch (minor) {
        case 0: return QStringLiteral("Windows 95");
        case 10: return QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows Millennium");
        default: return QString();
        }
    }
    if (platformId == 2) {
        switch (major) {
        case 3: return QStringLiteral("Windows NT 3.51");
        case 4: return QStringLiteral("Windows NT 4.0");
        case 5: return minor == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP");
        default: return QStringLiteral("Windows Vista or Greater");
        }
    }
    return QStringLiteral("Failed");
}

QString GetWindowsVersionName()
{
    const platform::OsVersion version = platform::QueryOsVersion();
    return GetWindowsVersionName(version.platformId, version.major, version.minor);
}

int PauseMilliseconds(float seconds)
{
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    if (!(milliseconds >= 0) || milliseconds > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(milliseconds);
}

void Pause(float seconds)
{
    QCoreApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(PauseMilliseconds(seconds)));
    QCoreApplication::processEvents();
}

void CenterForm(QWidget* window)
{
    if (window == nullptr)
        return;
    FramePlacement::Apply(window, [window] {
        const QScreen* screen = window->screen();
        if (screen == nullptr)
            return;
        const QRect area = screen->geometry();
        const QSize outer = window->frameGeometry().size();
        window->move(area.x() + area.width() / 2 - outer.width() / 2,
                     area.y() + area.height() / 2 - outer.height() / 2);
    });
}
