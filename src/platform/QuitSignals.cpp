#include "QuitSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int gPipe[2] = {-1, -1};
volatile sig_atomic_t gReceived = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void OnQuitSignal(int /*number*/) {
    // The first asks the program to end as File > Exit does. A service manager or a
    // closing session sends SIGTERM and SIGHUP together: the second must not end the
    // program half way through saving what the first asked it to save.
    if (gReceived != 0) return;
    gReceived = 1;
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    if (notifier_ == nullptr) return;
    for (const int number : kSignals) signal(number, SIG_DFL);
    delete notifier_;
    close(gPipe[0]);
    close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
    gReceived = 0;
}

void QuitSignals::Drain() {
    char bytes[64];
    bool any = false;
    while (read(gPipe[0], bytes, sizeof bytes) > 0) any = true;
    if (any) emit received();
}

} // namespace platform
