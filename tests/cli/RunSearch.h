#pragma once
#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// What a run of trawlix-search left behind.
struct Outcome {
    int status = -1;        // exit status, or 128 + signal
    bool signalled = false; // ... a signal ended it: it had no say in its status
    std::string out;
    std::string err;
    long peakMemoryKb = 0;    // the child's peak resident memory
    bool timedOut = false;    // it was still running at RunOptions::timeoutMs and was killed
    bool interrupted = false; // RunOptions::interruptOnce held and the signal was sent
};

// A state of the running search (given its process id), and the paths where what brings
// it about happens: a file opened or written there, or there itself, is when it is looked at.
struct SearchState {
    std::function<bool(pid_t)> holds;
    std::vector<std::string> watched;
    explicit operator bool() const { return bool(holds); }
};

// How to run it.
struct RunOptions {
    std::string cwd = ".";
    uid_t uid = uid_t(-1); // run as this user (when the test runs as root)
    // Send Ctrl+C's signal once this holds of the running search, looked at whenever
    // something happens where it watches, until it holds or the search ended.
    SearchState interruptOnce{};
    int interruptSignal = SIGINT; // ... or this one
    std::string input{};          // standard input
    // Standard output is a pipe whose reader takes this many bytes and then goes away.
    size_t readOutputBytes = size_t(-1);
    rlim_t fileSizeLimit = RLIM_INFINITY; // the largest file it may write
    // Kill it (SIGKILL) when it has not ended this long after it started, so that a
    // hang fails its test at once instead of at the test runner's time limit.
    int timeoutMs = -1;
};

// Runs trawlix-search with these arguments, no shell involved.
Outcome RunSearch(const std::vector<std::string>& args, const RunOptions& options = {});

// States to interrupt a search at: the file at `path` holds something and the search
// holds a file of `folder` open (it is writing, with that file still to finish), ...
SearchState OnceWrittenWhileReading(const std::string& path, const std::string& folder);
// ... or the search holds a folder open outside `folder` (it is in the walk, and has
// followed a link out of the folder, to `linkedTo`).
SearchState OnceBeyond(const std::string& folder, const std::string& linkedTo);

// The user "nobody", for a test run as root that needs permissions to hold: nothing
// when there is no such user or it cannot run the build (a build inside a folder only
// root may enter), so that such a test is skipped, not failed.
std::optional<uid_t> NobodyWhoCanRunTheSearch();
