// trawlix-search: the search engine of Trawlix on the command line, writing the same
// results file the window program writes.
#include "CommandLine.h"
#include "ProgressLine.h"
#include "SearchInTurn.h"
#include "SkippedListFile.h"
#include "TermReportOutput.h"

#include "app/RunEnding.h"
#include "engine/GroupedNumbers.h"

#include "engine/OutputFile.h"
#include "engine/SearchMessages.h"

#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

engine::CancelGate* gGate = nullptr;
volatile sig_atomic_t gStopSignal = 0;

// Ctrl+C, SIGTERM (kill, timeout, service managers) and SIGHUP (the terminal went
// away) stop the search at its next step, with every result so far written whole. A
// second one ends the program at once, for a search stuck writing to a stalled pipe.
extern "C" void OnStopSignal(int number) {
    if (gStopSignal != 0) {
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    gStopSignal = number;
    if (gGate) gGate->stop();
}

void CatchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &sa, nullptr);
    // A closed pipe shows as EPIPE on the write, which ends the search quietly.
    signal(SIGPIPE, SIG_IGN);
    // Past a size limit (ulimit -f) a write then fails with EFBIG, as on a full disk,
    // and every file is cut back to whole lines, instead of the program dying mid-line.
    signal(SIGXFSZ, SIG_IGN);
}

// What a shell reports for a program that a closed pipe ended: 128 + SIGPIPE.
constexpr int kClosedPipeStatus = 128 + SIGPIPE;

// The command line's words for what the end of a run tells.
std::string_view MessageText(RunMessage message) {
    namespace messages = engine::messages;
    switch (message) {
    case RunMessage::NoSearchTermsFound: return messages::kNoSearchTermsFound;
    case RunMessage::NoFilesFound: return messages::kNoFilesFound;
    case RunMessage::SearchAborted: return messages::kSearchAborted;
    case RunMessage::NothingFound: return messages::kNoTermsWereFound;
    default: return {};
    }
}

// The counts this program adds to the summary say "0" where the found count, as the
// window shows it, stays empty: a script reading them needs a number.
std::string CountText(int64_t count, std::string_view separator) {
    return count == 0 ? std::string("0") : engine::FormatGrouped(count, separator);
}

int Fail(const std::string& message) {
    std::cerr << "trawlix-search: " << message << "\n";
    return 2;
}

// A target for each path, or none after telling why of each path that cannot be
// searched. Every path is looked at before anything is searched: a mistyped one costs a
// new run, not a results file that silently lacks its part.
std::optional<std::vector<cli::SearchTarget>> AimAtAll(const std::vector<std::string>& paths) {
    std::vector<cli::SearchTarget> targets(paths.size());
    bool unsearchable = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (const std::string problem = cli::AimAt(paths[i], targets[i]); !problem.empty()) {
            Fail(problem);
            unsearchable = true;
        }
    }
    if (unsearchable) return std::nullopt;
    return targets;
}

// The summary on standard error: what was searched, found and left out.
void PrintSummary(const engine::SearchResult& result, std::string_view sep) {
    std::cerr << "Files Searched: " << engine::FormatGrouped(result.totalFiles, sep) << "\n"
              << "Bytes Searched: " << engine::FormatGrouped(result.totalBytes, sep) << "\n"
              << "Total Found: " << engine::FormatGrouped(result.totalFound, sep) << "\n"
              << "Files Skipped: " << CountText(result.skipped.total(), sep) << "\n";
    if (result.termReport)
        std::cerr << "Terms Not Found: " << CountText(int64_t(result.termReport->notFound()), sep) << "\n";
}

} // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<cli::Request> request = cli::ParseCommandLine(argc, argv, exitCode);
    if (!request) return exitCode;
    engine::SearchOptions& options = request->options;
    const std::string& sep = options.groupSeparator;

    if (options.termsText.empty()) return Fail(std::string(engine::messages::kNoSearchTermsFound));
    const std::optional<std::vector<cli::SearchTarget>> targets = AimAtAll(request->paths);
    if (!targets) return 2;
    // Opened, and locked, before anything is searched, so that a wrong path or a busy
    // file costs nothing; it is emptied only once the search writes.
    engine::OutputFile output;
    if (request->outputPath.empty()) {
        output.attach(STDOUT_FILENO);
    } else if (!output.open(request->outputPath)) {
        return Fail(output.openFailure("output file"));
    } else if (request->termsIdentity.known() && request->termsIdentity == output.identity()) {
        return Fail("the output file " + request->outputPath + " is the terms file; it is left as it is");
    }
    options.results = &output;
    cli::SkippedListFile skipped;
    if (!request->skippedPath.empty()) {
        if (!skipped.open(request->skippedPath, request->termsIdentity, output.identity()))
            return Fail(skipped.error());
        options.skipped = skipped.sink();
        options.ownFiles.open.push_back(skipped.identity());
    }
    // The counts show in the summary and the term report only.
    options.countTerms = !request->quiet || !request->termReportPath.empty();
    std::optional<cli::TermReportOutput> termReport;
    if (!request->termReportPath.empty()) {
        termReport.emplace();
        if (!termReport->open(request->termReportPath, request->termsIdentity, output.identity()))
            return Fail(termReport->error());
        // Its old content would otherwise be searched, and found.
        options.ownFiles.open.push_back(termReport->identity());
    }

    engine::ProgressCounters progress;
    engine::CancelGate gate;
    gGate = &gate;
    CatchStopSignals();

    std::unique_ptr<cli::ProgressLine> line;
    if (!request->quiet && isatty(STDERR_FILENO)) line = std::make_unique<cli::ProgressLine>(progress, sep);
    // Totals are counted early (alongside the search) only where a progress display shows them.
    using Totals = engine::SearchOptions::Totals;
    options.totals = line ? Totals::CountAlongside : request->quiet ? Totals::FilesOnly : Totals::CountWhileSearching;

    engine::SearchEngine searchEngine(progress, gate);
    engine::SearchResult result;
    try {
        result = cli::SearchInTurn(searchEngine, options, *targets, gate);
    } catch (const std::exception& e) {
        if (line) line->finish();
        return Fail(e.what());
    }
    if (line) line->finish();
    const bool searched =
        result.outcome != engine::SearchOutcome::NoTerms && result.outcome != engine::SearchOutcome::NoFiles;
    const bool skippedWritten = skipped.finish(searched);
    // The reader of standard output is gone (| head): nobody is left to tell.
    if (result.resultsError && result.resultsError->errorNumber() == EPIPE && request->outputPath.empty())
        return kClosedPipeStatus;
    if (skipped.readerGone()) return kClosedPipeStatus;

    const OutcomeRow row = RowFor(result.outcome);
    if (row.weight == RunMessageWeight::Error) return Fail(std::string(MessageText(row.message)));
    const bool reportFailed = termReport && result.termReport && !termReport->write(*result.termReport);
    if (reportFailed) {
        if (termReport->readerGone()) return kClosedPipeStatus;
        Fail(termReport->error());
    }
    if (row.message != RunMessage::None && (row.weight == RunMessageWeight::Warning || !request->quiet))
        std::cerr << "trawlix-search: " << MessageText(row.message) << "\n";
    if (!request->quiet) PrintSummary(result, sep);
    if (result.resultsError) return Fail(result.resultsError->what());
    if (!skippedWritten) return Fail(skipped.error());
    if (reportFailed) return 2;
    return ExitStatus(row.verdict, gStopSignal);
}
