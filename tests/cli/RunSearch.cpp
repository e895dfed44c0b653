#include "RunSearch.h"

#include "TestFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The links in /proc name what a process holds open by its real path.
std::string RealFolder(const std::string& folder) {
    return fs::canonical(folder).string() + "/";
}

bool IsUnder(const std::string& path, const std::string& realFolder) {
    return (path + "/").rfind(realFolder, 0) == 0;
}

// Whether the process holds open something that `wanted` takes, given its descriptor's
// link in /proc (to look at it through) and the real path it names. Every thread's table
// is looked at: a scanner may have one of its own, which /proc/PID/fd does not show.
bool HoldsOpen(pid_t pid, const std::function<bool(const fs::path&, const std::string&)>& wanted) {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::error_code gone; // a thread or descriptor that went while looked at is passed over
        for (const auto& fd : fs::directory_iterator(task.path() / "fd", gone)) {
            const std::string target = fs::read_symlink(fd.path(), gone).string();
            if (!gone && wanted(fd.path(), target)) return true;
        }
    }
    return false;
}

// Whether the search has ended, its status left for wait4 to collect; with `orStopped`,
// waits until it has either ended or stopped.
bool HasEnded(pid_t pid, bool orStopped = false) {
    siginfo_t info{};
    const int flags = WEXITED | WNOWAIT | (orStopped ? WSTOPPED : WNOHANG);
    return waitid(P_PID, pid, &info, flags) != 0 || (info.si_pid == pid && info.si_code != CLD_STOPPED);
}

// Reports what is opened, written or closed in the state's watched paths; made before
// the search starts, so that nothing it does there goes unseen.
int WatchWhereItHappens(const SearchState& state) {
    const int events = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    for (const std::string& path : state.watched)
        inotify_add_watch(events, path.c_str(), IN_OPEN | IN_MODIFY | IN_CLOSE | IN_CREATE);
    return events;
}

// Waits until something happens where the state watches, or the search ends, or the
// deadline passes; takes what was reported.
void AwaitSomethingDone(int events, int ended, Clock::time_point deadline) {
    int waitMs = -1;
    if (deadline != Clock::time_point::max())
        waitMs = int(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() + 1));
    pollfd fds[] = {{events, POLLIN, 0}, {ended, POLLIN, 0}};
    poll(fds, ended >= 0 ? 2 : 1, waitMs);
    char taken[4096];
    while (read(events, taken, sizeof taken) > 0) {
    }
}

// Sends the signal once the state holds, and says whether it did (not when the search
// ended first). The state is looked at once more with the search stopped, so that it
// still holds when the signal comes: one sent to a stopped process waits for it and is
// taken as it wakes.
bool InterruptOnce(pid_t pid, const RunOptions& options, int events, Clock::time_point deadline) {
    const int ended = int(syscall(SYS_pidfd_open, pid, 0));
    bool sent = false;
    while (!sent && !HasEnded(pid) && Clock::now() < deadline) {
        if (options.interruptOnce.holds(pid)) {
            kill(pid, SIGSTOP);
            if (HasEnded(pid, true)) break;
            sent = options.interruptOnce.holds(pid);
            if (sent) kill(pid, options.interruptSignal);
            kill(pid, SIGCONT);
        }
        if (!sent) AwaitSomethingDone(events, ended, deadline);
    }
    if (ended >= 0) close(ended);
    return sent;
}

} // namespace

Outcome RunSearch(const std::vector<std::string>& args, const RunOptions& options) {
    TestFolder capture;
    chmod(capture.path().c_str(), 0777);
    const std::string outPath = capture.path() + "/out", errPath = capture.path() + "/err";
    const std::string inPath = capture.path() + "/in";
    {
        const int in = open(inPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (in < 0 || write(in, options.input.data(), options.input.size()) != ssize_t(options.input.size())) return {};
        close(in);
    }
    const bool outputPipe = options.readOutputBytes != size_t(-1);
    int pipeEnds[2] = {-1, -1};
    if (outputPipe && pipe(pipeEnds) != 0) return {};
    std::vector<std::string> all = {TRAWLIX_SEARCH_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome o;
    const int events = options.interruptOnce ? WatchWhereItHappens(options.interruptOnce) : -1;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = outputPipe ? pipeEnds[1] : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int in = open(inPath.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (outputPipe) close(pipeEnds[0]);
        if (options.fileSizeLimit != RLIM_INFINITY) {
            // As a shell's "ulimit -f" leaves it: past the limit the system sends SIGXFSZ,
            // whose default ends the program, unless the program ignores it itself.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (chdir(options.cwd.c_str()) != 0) _exit(126);
        if (options.uid != uid_t(-1) && (setgid(options.uid) != 0 || setuid(options.uid) != 0)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (outputPipe) {
        close(pipeEnds[1]);
        char buffer[4096];
        while (o.out.size() < options.readOutputBytes) {
            const ssize_t n =
                read(pipeEnds[0], buffer, std::min(sizeof buffer, options.readOutputBytes - o.out.size()));
            if (n <= 0) break;
            o.out.append(buffer, size_t(n));
        }
        close(pipeEnds[0]);
    }
    if (pid < 0) return o;
    const auto deadline =
        options.timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(options.timeoutMs);
    o.interrupted = options.interruptOnce && InterruptOnce(pid, options, events, deadline);
    if (events >= 0) close(events);
    int status = 0;
    rusage usage{};
    if (options.timeoutMs >= 0) {
        // Only a guard against a hang.
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (Clock::now() >= deadline) {
                o.timedOut = true;
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                break;
            }
            usleep(10000);
        }
    } else {
        wait4(pid, &status, 0, &usage);
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.signalled = WIFSIGNALED(status);
    o.peakMemoryKb = usage.ru_maxrss;
    if (!outputPipe) o.out = ReadFile(outPath);
    o.err = ReadFile(errPath);
    return o;
}

SearchState OnceWrittenWhileReading(const std::string& path, const std::string& folder) {
    std::vector<std::string> watched = {fs::path(path).parent_path().string(), folder};
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_directory()) watched.push_back(entry.path().string());
    return {[path, inside = RealFolder(folder)](pid_t pid) {
                struct stat st {};
                return stat(path.c_str(), &st) == 0 && st.st_size > 0 &&
                       HoldsOpen(pid, [&inside](const fs::path& fd, const std::string& target) {
                           std::error_code error;
                           return IsUnder(target, inside) && fs::is_regular_file(fd, error);
                       });
            },
            watched};
}

SearchState OnceBeyond(const std::string& folder, const std::string& linkedTo) {
    return {[inside = RealFolder(folder)](pid_t pid) {
                return HoldsOpen(pid, [&inside](const fs::path& fd, const std::string& target) {
                    std::error_code error;
                    return !IsUnder(target, inside) && fs::is_directory(fd, error);
                });
            },
            {linkedTo}};
}

std::optional<uid_t> NobodyWhoCanRunTheSearch() {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return std::nullopt;
    RunOptions options;
    options.uid = nobody->pw_uid;
    options.cwd = "/";
    // A refused change of user gives 126 and a program that cannot be executed 127, so both end
    // here with nothing.
    if (RunSearch({"--version"}, options).status != 0) return std::nullopt;
    return nobody->pw_uid;
}
