/*
 * Maps the outcome of a search to what the program says and does next. RowFor holds the fixed part
 * for each outcome, and DecideRunEnding copies that row and then adjusts it by the state of the
 * results file and the user's cancel. ExitStatus turns the verdict alone into a process status.
 * The functions work on their arguments only and keep no state between calls.
 */
#include "RunEnding.h"

#include <csignal>

namespace {

using engine::SearchOutcome;

// Recording the results file and refreshing the list both stay off, as there is no outcome to tell
// whether anything was written.
RunEnding Failed() {
    RunEnding ending;
    ending.message = RunMessage::SearchFailed;
    ending.weight = RunMessageWeight::Error;
    ending.messageWhileProgressShown = true;
    return ending;
}

// A cancel that was never confirmed (pending during the count, or at the very end)
// ends the run without a word.
void DecideCancelled(const RunFacts& facts, RunEnding& ending) {
    if (!facts.cancelConfirmed) return;
    ending.messageWhileProgressShown = true;
    // An empty but existing file matches neither branch: the run then ends with no message and no
    // viewer.
    if (facts.resultsFile == ResultsFileState::Missing) {
        ending.message = RunMessage::NoTermsWereFound;
    } else if (facts.resultsFile == ResultsFileState::HasContent) {
        ending.viewer = ViewerOpening::AskFirst;
        ending.mainWindowBesideViewer = true;
    }
}

} // namespace

OutcomeRow RowFor(engine::SearchOutcome outcome) {
    using enum RunVerdict;
    using enum RunMessageWeight;
    // The values in each row are verdict, message, weight, resultsWritten and refreshFileList; the
    // last two are both bool, so a swap would compile unnoticed.
    switch (outcome) {
    case SearchOutcome::NoTerms: return {Refused, RunMessage::NoSearchTermsFound, Error, false, false};
    case SearchOutcome::NoFiles: return {Refused, RunMessage::NoFilesFound, Error, false, false};
    case SearchOutcome::Aborted: return {Stopped, RunMessage::SearchAborted, Warning, true, true};
    case SearchOutcome::Cancelled: return {Stopped, RunMessage::None, Notice, true, false};
    case SearchOutcome::Found: return {Found, RunMessage::None, Notice, true, false};
    case SearchOutcome::NothingFound: return {NothingFound, RunMessage::NothingFound, Notice, true, false};
    }
    return {Refused, RunMessage::None, Error, false, false};
}

RunEnding DecideRunEnding(const RunFacts& facts) {
    // This must come first, since the outcome is dereferenced below.
    if (!facts.outcome) return Failed();
    const OutcomeRow row = RowFor(*facts.outcome);
    RunEnding ending;
    ending.recordResultsFile = row.resultsWritten;
    ending.warnNotSaved = facts.resultsError;
    ending.message = row.message;
    ending.weight = row.weight;
    ending.refreshFileList = row.refreshFileList;
    // A warning is given while the progress window still shows what was searched.
    ending.messageWhileProgressShown = row.weight == RunMessageWeight::Warning;
    switch (row.verdict) {
    case RunVerdict::Found:
        // After a failed write the warning has said it all when nothing reached the file.
        if (!facts.resultsError || facts.resultsFile == ResultsFileState::HasContent)
            ending.viewer = ViewerOpening::Yes;
        break;
    case RunVerdict::Stopped:
        // An aborted search is Stopped too, but its row already says everything. DecideCancelled
        // has to run after the row was copied, because it overrides the message and its timing:
        // the row's Notice weight had set messageWhileProgressShown to false.
        if (*facts.outcome == SearchOutcome::Cancelled) DecideCancelled(facts, ending);
        break;
    case RunVerdict::NothingFound:
    case RunVerdict::Refused: break;
    }
    return ending;
}

int ExitStatus(RunVerdict verdict, int stopSignal) {
    switch (verdict) {
    case RunVerdict::Found: return 0;
    case RunVerdict::NothingFound: return 1;
    case RunVerdict::Refused: return 2;
    case RunVerdict::Stopped: break;
    }
    // With SIGTERM (15) the status is 143; with no signal caught, SIGINT (2) gives 130.
    return 128 + (stopSignal != 0 ? stopSignal : SIGINT);
}
