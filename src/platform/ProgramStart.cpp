#include "ProgramStart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace platform {

namespace {

// The file to execute for `program`: itself when it holds a slash, else the first
// executable regular file of that name on PATH. Worked out before forking, since the
// child may only make calls that are safe between fork and exec.
QByteArray ResolveProgram(const QByteArray& program) {
    if (program.isEmpty() || program.contains('/')) return program;
    const char* path = ::getenv("PATH");
    for (const QByteArray& folder : QByteArray(path != nullptr ? path : "/usr/bin:/bin").split(':')) {
        const QByteArray candidate = (folder.isEmpty() ? QByteArray(".") : folder) + '/' + program;
        struct stat st {};
        if (::stat(candidate.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Reads the error number a failed exec reported through `fd`; 0 when the pipe closed
// without one, which means the exec succeeded.
int ReadExecError(int fd) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == sizeof error ? error : 0;
}

} // namespace

bool StartProgram(const QByteArray& program, const QList<QByteArray>& arguments) {
    const QByteArray executable = ResolveProgram(program);
    if (executable.isEmpty()) return false;
    QList<QByteArray> words{program};
    words += arguments;
    std::vector<char*> argv;
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // A middle child that ends at once, so the program is adopted by init and
        // reaped there rather than left to this process.
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) {
            ::execve(executable.constData(), argv.data(), environ);
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (child < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    const int error = ReadExecError(report[0]);
    ::close(report[0]);
    return error == 0;
}

bool OpenWithDesktop(const QUrl& address, std::chrono::milliseconds patience) {
    // Owned by the application: an opener still running when the wait ends must not be
    // killed with this function's objects; it is deleted when it finishes.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({address.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }

    QEventLoop wait;
    QTimer::singleShot(patience, &wait, &QEventLoop::quit);
    QObject::connect(opener, &QProcess::finished, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (opener->state() != QProcess::NotRunning) {
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
    const bool opened = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return opened;
}

QUrl FileUrl(const QByteArray& path) {
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace platform
