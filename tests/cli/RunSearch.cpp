/*
 * Runs the search program as a child process, with its standard streams on files of a temporary
 * folder or its output on a pipe, and turns what it leaves into an Outcome. The child sets up its
 * descriptors, size limit, folder and user before it executes the program. The parent first drains
 * the pipe, then interrupts if asked, then waits, with or without a deadline. A failure while
 * preparing, or a failed fork, leaves the status at -1.
 */
#include "RunSearch.h"

#include "TestFolder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = outputPipe ? pipeEnds[1] : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int in = open(inPath.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // If the child kept the reading end, its own copy would count as a reader, and its writes
        // would not fail once the parent goes away.
        if (outputPipe) close(pipeEnds[0]);
        if (options.fileSizeLimit != RLIM_INFINITY) {
            // As a shell's "ulimit -f" leaves it: past the limit the system sends SIGXFSZ,
            // whose default ends the program, unless the program ignores it itself.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (chdir(options.cwd.c_str()) != 0) _exit(126);
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (options.uid != uid_t(-1) && (setgid(options.uid) != 0 || setuid(options.uid) != 0)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (outputPipe) {
        // While the parent holds a writing end, read never reports the end of the output, and the
        // loop below would hang on a short one.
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
    // Must stay ahead of the kills: a pid of -1 addresses every process the caller may signal.
    if (pid < 0) return o;
    int status = 0;
    rusage usage{};
    bool ended = false;
    if (options.interruptAfterMs >= 0) {
        usleep(useconds_t(options.interruptAfterMs) * 1000);
        kill(pid, options.interruptSignal);
    } else if (!options.interruptOnceWritten.empty()) {
        // A state that lasts once reached: looked at until it is, or the search ended.
        struct stat st {};
        // A wait that returns pid has reaped the child; ended then keeps it from being signalled
        // or waited for a second time.
        while (!(ended = wait4(pid, &status, WNOHANG, &usage) == pid) &&
               (stat(options.interruptOnceWritten.c_str(), &st) != 0 || st.st_size == 0))
            usleep(1000);
        if (!ended) kill(pid, options.interruptSignal);
    }
    if (!ended && options.timeoutMs >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeoutMs);
        while (wait4(pid, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                o.timedOut = true;
                kill(pid, SIGKILL);
                wait4(pid, &status, 0, &usage);
                break;
            }
            usleep(10000);
        }
    } else if (!ended) {
        wait4(pid, &status, 0, &usage);
    }
    // A child ended by SIGINT, signal 2, gives 130; one killed at the deadline gives 137.
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.peakMemoryKb = usage.ru_maxrss;
    if (!outputPipe) o.out = ReadFile(outPath);
    o.err = ReadFile(errPath);
    return o;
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
