// trawlix-search: the search engine of Trawlix on the command line, writing the same
// results file the window program writes.
#include "CommandLine.h"
#include "ProgressLine.h"

#include "search/engine/SearchMessages.h"
#include "search/engine/Text.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

engine::CancelGate* gGate = nullptr;

extern "C" void OnInterrupt(int) {
    if (gGate) gGate->stop();
}

// Says before anything is searched whether the output can be created, without
// touching a file that is already there.
bool CanCreateOutput(const std::string& path) {
    struct stat st {};
    const bool existed = stat(path.c_str(), &st) == 0;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    close(fd);
    if (!existed) unlink(path.c_str());
    return true;
}

int Fail(const std::string& message) {
    std::cerr << "trawlix-search: " << message << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<cli::Request> request = cli::ParseCommandLine(argc, argv, exitCode);
    if (!request) return exitCode;
    engine::SearchOptions& options = request->options;
    const std::string& sep = options.groupSeparator;

    if (options.termsText.empty()) return Fail(std::string(engine::messages::kNoSearchTermsFound));
    struct stat st {};
    if (stat(options.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Fail("the folder " + options.folder + " does not exist");
    if (request->outputPath.empty()) {
        options.resultsFd = STDOUT_FILENO;
    } else {
        options.resultsFile = request->outputPath;
        if (!CanCreateOutput(options.resultsFile))
            return Fail("cannot create the output file " + options.resultsFile + ": " + std::strerror(errno));
    }

    engine::ProgressCounters progress;
    engine::CancelGate gate;
    gGate = &gate;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<cli::ProgressLine> line;
    if (!request->quiet && isatty(STDERR_FILENO)) line = std::make_unique<cli::ProgressLine>(progress, sep);
    // Totals are counted before the search only where a progress display shows them.
    using Totals = engine::SearchOptions::Totals;
    options.totals = line ? Totals::CountFirst : request->quiet ? Totals::FilesOnly : Totals::CountWhileSearching;

    engine::SearchEngine searchEngine(progress, gate);
    engine::SearchResult result;
    try {
        result = searchEngine.run(options);
    } catch (const std::exception& e) {
        if (line) line->finish();
        return Fail(e.what());
    }
    if (line) line->finish();

    using engine::SearchOutcome;
    switch (result.outcome) {
    case SearchOutcome::NoTerms: return Fail(std::string(engine::messages::kNoSearchTermsFound));
    case SearchOutcome::NoFiles: return Fail(std::string(engine::messages::kNoFilesFound));
    case SearchOutcome::Aborted: std::cerr << engine::messages::kSearchAborted << "\n"; break;
    case SearchOutcome::NothingFound:
        if (!request->quiet) std::cerr << engine::messages::kNoTermsWereFound << "\n";
        break;
    default: break;
    }
    if (!request->quiet) {
        std::cerr << "Files Searched: " << engine::FormatGrouped(result.totalFiles, sep) << "\n"
                  << "Bytes Searched: " << engine::FormatGrouped(result.totalBytes, sep) << "\n"
                  << "Total Found: " << engine::FormatGrouped(result.totalFound, sep) << "\n";
    }
    if (!result.resultsError.empty()) return Fail(result.resultsError);
    switch (result.outcome) {
    case SearchOutcome::Found: return 0;
    case SearchOutcome::NothingFound: return 1;
    default: return 130;
    }
}
