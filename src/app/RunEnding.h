#pragma once

#include "engine/SearchEngine.h"

#include <optional>

// How a search ends, decided once for the window program and the command line alike:
// what is said, whether the results are kept and viewed, whether the file list is
// refreshed. Nothing here touches a window or a file; the callers carry the answer out.

// What the end of a run tells the user. Each program words it in its own way.
enum class RunMessage {
    None,
    SearchFailed, // the engine gave up with an error of its own
    NoSearchTermsFound,
    NoFilesFound,
    SearchAborted,
    NoTermsWereFound, // a confirmed cancel before anything was written
    NothingFound,     // a whole search that found nothing
};

// How much a message weighs: an error ends the command line with status 2 before its
// summary, a warning is printed even when quiet, a notice only when not.
enum class RunMessageWeight { Error, Warning, Notice };

// What the end of a search means for its caller as a whole.
enum class RunVerdict { Found, NothingFound, Stopped, Refused };

// One row per outcome: what both programs make of it.
struct OutcomeRow {
    RunVerdict verdict;
    RunMessage message;
    RunMessageWeight weight;
    // The results file holds this run's results (false: it was never touched).
    bool resultsWritten;
    // The list of files is refreshed, as the folder may have changed under the search.
    bool refreshFileList;
};

OutcomeRow RowFor(engine::SearchOutcome outcome);

// What the results file held when the run ended.
enum class ResultsFileState { Missing, Empty, HasContent };

// What the window program knows when a run has ended.
struct RunFacts {
    // Empty when the engine threw instead of returning an outcome.
    std::optional<engine::SearchOutcome> outcome;
    // The user answered Yes to the cancel question of this run.
    bool cancelConfirmed = false;
    ResultsFileState resultsFile = ResultsFileState::Missing;
    // A write to the results file failed.
    bool resultsError = false;
};

enum class ViewerOpening { No, Yes, AskFirst };

// What the window program does, in this order: points the current results file at
// this run's, warns that the results were not saved, says `message` over the progress
// window when `messageWhileProgressShown`, asks about the viewer, closes the progress
// window, refreshes the file list, shows the main window, says `message` over it
// otherwise, and opens the viewer.
struct RunEnding {
    bool recordResultsFile = false;
    bool warnNotSaved = false;
    RunMessage message = RunMessage::None;
    RunMessageWeight weight = RunMessageWeight::Notice;
    bool messageWhileProgressShown = false;
    ViewerOpening viewer = ViewerOpening::No;
    bool refreshFileList = false;
    // The viewer hides the main window; after a cancel it stays beside it.
    bool mainWindowBesideViewer = false;

    friend bool operator==(const RunEnding&, const RunEnding&) = default;
};

RunEnding DecideRunEnding(const RunFacts& facts);

// The command line's exit status for a search whose results were all written: by the
// verdict, and 128 + the stopping signal's number (SIGINT when none was caught) for a
// stopped search.
int ExitStatus(RunVerdict verdict, int stopSignal);
