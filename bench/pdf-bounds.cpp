// What one hostile PDF costs `trawlix-search -d`: the peak memory and time of reading
// it whole (up to a cap), and how long a Ctrl+C takes to end the search while a page
// is being read. Every program named on the command line runs on the same files, one
// after the other, so that an older build and a newer one compare side by side.
#include "../tests/engine/readers/PdfFixture.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr rlim_t kGuardBytes = rlim_t{6} << 30;

struct Fixture {
    const char* name;
    std::string path;
};

struct Run {
    double seconds; // from the start (or the signal) to the end
    long peakMb;    // of the program or the largest process it waited for
    bool capped;    // stopped at the cap instead of ending on its own
    bool killed;    // a Ctrl+C not taken within the cap
};

// Runs `program -d -q -e needle -o /dev/null file`; sends SIGINT `signalAfter` seconds in
// (never when negative) or at `cap`, and measures from the signal when it was sent.
Run Measure(const std::string& program, const std::string& file, double signalAfter, double cap) {
    const pid_t pid = fork();
    if (pid == 0) {
        // A guard for the machine, which others share: a build without a bound of its
        // own fails its allocations past this instead of taking all the memory.
        const rlimit guard{kGuardBytes, kGuardBytes};
        setrlimit(RLIMIT_AS, &guard);
        execl(program.c_str(), program.c_str(), "-d", "-q", "-e", "needle", "-o", "/dev/null", file.c_str(), nullptr);
        _exit(127);
    }
    const auto start = Clock::now();
    const double at = signalAfter >= 0 ? signalAfter : cap;
    bool signalled = false;
    bool killed = false;
    auto from = start;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (!signalled && std::chrono::duration<double>(Clock::now() - start).count() >= at) {
            kill(pid, SIGINT);
            signalled = true;
            from = Clock::now();
        }
        // A Ctrl+C that is not taken within the cap is not waited for.
        if (signalled && !killed && std::chrono::duration<double>(Clock::now() - from).count() >= cap) {
            kill(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {std::chrono::duration<double>(Clock::now() - from).count(), usage.ru_maxrss / 1024,
            signalled && signalAfter < 0, killed};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdf-bounds TRAWLIX-SEARCH...\n");
        return 2;
    }
    char folder[] = "/tmp/pdf-bounds-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    std::vector<Fixture> fixtures = {
        {"one 1,200 x 14,400 pt page of 4 pt text", std::string(folder) + "/dense.pdf"},
        {"one 14,400 pt square page of 4 pt text", std::string(folder) + "/square.pdf"},
        {"a content stream of 2 GB of spaces", std::string(folder) + "/spaces.pdf"},
    };
    const std::vector<std::string> made = {MakePdfOfPages({DensePage(1200, 14400)}),
                                           MakePdfOfPages({DensePage(14400, 14400)}),
                                           MakePdfOfPages({PageOfSpaces(uint64_t{2} << 30, "needle")})};
    for (size_t i = 0; i < fixtures.size(); ++i) std::ofstream(fixtures[i].path, std::ios::binary) << made[i];
    const double cap = 90;
    std::printf("| PDF | program | read: time | read: peak MB | Ctrl+C after 2 s: took |\n|---|---|---|---|---|\n");
    for (const Fixture& f : fixtures)
        for (int p = 1; p < argc; ++p) {
            const Run whole = Measure(argv[p], f.path, -1, cap);
            const Run cancel = Measure(argv[p], f.path, 2, cap);
            std::printf("| %s | %s | %s%.1f s | %ld | %s%.2f s |\n", f.name, argv[p], whole.capped ? "stopped at " : "",
                        whole.capped ? cap : whole.seconds, whole.peakMb, cancel.killed ? "not within " : "",
                        cancel.seconds);
            std::fflush(stdout);
        }
    for (const Fixture& f : fixtures) std::remove(f.path.c_str());
    rmdir(folder);
}
