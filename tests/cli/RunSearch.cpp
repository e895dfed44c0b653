#include "RunSearch.h"

#include "../search/engine/TestFolder.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Outcome RunSearch(const std::vector<std::string>& args, const RunOptions& options) {
    TestFolder capture;
    chmod(capture.path().c_str(), 0777);
    const std::string outPath = capture.path() + "/out", errPath = capture.path() + "/err";
    std::vector<std::string> all = {TRAWLIX_SEARCH_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome o;
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(options.cwd.c_str()) != 0) _exit(126);
        if (options.uid != uid_t(-1) && (setgid(options.uid) != 0 || setuid(options.uid) != 0)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return o;
    if (options.interruptAfterMs >= 0) {
        usleep(useconds_t(options.interruptAfterMs) * 1000);
        kill(pid, SIGINT);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.peakMemoryKb = usage.ru_maxrss;
    o.out = ReadFile(outPath);
    o.err = ReadFile(errPath);
    return o;
}
