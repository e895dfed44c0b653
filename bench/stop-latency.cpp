// How long a confirmed stop takes to end a search inside one long file, beside how long
// ripgrep and GNU grep take to end on SIGINT over the same file. The file is a sparse one
// of 64 GiB (a line, then zeros), read from the page cache's holes as fast as the machine
// reads; each tool is stopped once it has read for a while.
//
// usage: stop-latency [--runs N] [--after MS] FOLDER
//   FOLDER a folder on a file system with sparse files, for the long file.
#include "engine/CancelGate.h"
#include "engine/ProgressCounters.h"
#include "engine/SearchEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool WriteSparse(const std::string& path, const std::string& head, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, head.data(), head.size()) == ssize_t(head.size()) && ::ftruncate(fd, size) == 0;
    ::close(fd);
    return ok;
}

struct Stop {
    double clickToQuestion = 0; // the click until the search asks whether to stop
    double yesToEnd = 0;        // the answer until the search has returned
};

// One search of `file` in `folder` for "needle", the click `after` into it, answered Yes.
Stop StopSearch(const std::string& folder, const std::string& file, bool foundText, bool lineBar,
                std::chrono::milliseconds after) {
    engine::SearchOptions options;
    options.folder = folder;
    options.onlyFile = file;
    options.termsText = "needle";
    options.showFoundText = foundText;
    options.lineProgress = lineBar;
    options.resultsFile = folder + "/.found.txt";
    engine::ProgressCounters progress;
    Clock::time_point clicked, answered;
    engine::CancelGate gate([&] {
        answered = Clock::now();
        return true;
    });
    std::atomic<bool> ended{false};
    std::thread clicker([&] {
        const Clock::time_point at = Clock::now() + after;
        while (Clock::now() < at && !ended) std::this_thread::yield();
        clicked = Clock::now();
        gate.raise();
    });
    engine::SearchEngine(progress, gate).run(options);
    const Clock::time_point end = Clock::now();
    ended = true;
    clicker.join();
    std::remove(options.resultsFile.c_str());
    return {Seconds(answered - clicked), Seconds(end - answered)};
}

// `argv` run on the file, SIGINT `after` into it: how long it takes to exit; -1 when
// it could not be started.
double StopTool(std::vector<std::string> argv, std::chrono::milliseconds after) {
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return -1;
    std::this_thread::sleep_for(after);
    const Clock::time_point signalled = Clock::now();
    ::kill(pid, SIGINT);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return Seconds(Clock::now() - signalled);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int afterMs = 300;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc)
            afterMs = std::atoi(argv[++i]);
        else
            folder = argv[i];
    }
    if (folder.empty() || runs < 1) {
        std::fprintf(stderr, "usage: stop-latency [--runs N] [--after MS] FOLDER\n");
        return 2;
    }
    const std::chrono::milliseconds after(afterMs);
    const std::string file = folder + "/long.txt", without = folder + "/without.txt";
    for (const auto& [path, head] : {std::pair{file, "needle\n"}, std::pair{without, "haystack\n"}}) {
        if (!WriteSparse(path, head, off_t(64) << 30)) {
            std::perror(path.c_str());
            return 2;
        }
    }
    struct Case {
        const char* name;
        const char* file;
        bool foundText, lineBar;
    };
    const Case cases[] = {{"found terms", "without.txt", false, false},
                          {"found text", "long.txt", true, false},
                          {"found text, line bar", "long.txt", true, true}};
    std::printf("%-22s %-18s %-16s\n", "trawlix-search", "click to question", "yes to end");
    for (const Case& c : cases) {
        std::vector<double> asked, ended;
        for (int run = 0; run < runs; ++run) {
            const Stop stop = StopSearch(folder, c.file, c.foundText, c.lineBar, after);
            asked.push_back(stop.clickToQuestion);
            ended.push_back(stop.yesToEnd);
        }
        std::printf("%-22s %-18.4f %-16.4f\n", c.name, Median(asked), Median(ended));
    }
    // The peers read the whole file for a count; SIGINT is their only stop.
    const std::vector<std::pair<const char*, std::vector<std::string>>> tools = {
        {"rg -c", {"rg", "-uu", "-a", "-c", "haystack", file}},
        {"grep -c (C)", {"env", "LC_ALL=C", "grep", "-a", "-c", "haystack", file}},
    };
    std::printf("%-22s %-18s\n", "peer", "SIGINT to exit");
    for (const auto& [name, args] : tools) {
        std::vector<double> ended;
        for (int run = 0; run < runs; ++run) ended.push_back(StopTool(args, after));
        std::printf("%-22s %-18.4f\n", name, Median(ended));
    }
    std::remove(file.c_str());
    std::remove(without.c_str());
    return 0;
}
