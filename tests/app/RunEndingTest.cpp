/*
 * Checks two decisions taken when a search run is over: what the window does next, and which exit
 * status the process returns. Each is a table. DecideRunEnding turns the facts of a run into a
 * RunEnding that is compared as a whole with one built by the Ending helper, and ExitStatus is fed
 * the verdict that RowFor finds for an outcome.
 */
#include "app/RunEnding.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using engine::SearchOutcome;
using enum ResultsFileState;

struct EndingCase {
    const char* name;
    RunFacts facts;
    RunEnding ending;
    friend void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }
};

// An outcome of std::nullopt stands for a search that failed without giving one. The two flags
// default to false, so a row names them only when they matter.
RunFacts Facts(std::optional<SearchOutcome> outcome, ResultsFileState file, bool confirmed = false,
               bool resultsError = false) {
    RunFacts facts;
    facts.outcome = outcome;
    facts.resultsFile = file;
    facts.cancelConfirmed = confirmed;
    facts.resultsError = resultsError;
    return facts;
}

// Builds the expected RunEnding step by step from a default one. What a row does not mention must
// therefore keep its default, and an unexpected extra action fails the test too.
struct Ending {
    RunEnding value;
    Ending& Records() {
        value.recordResultsFile = true;
        return *this;
    }
    Ending& Warns() {
        value.warnNotSaved = true;
        return *this;
    }
    Ending& Says(RunMessage message, RunMessageWeight weight, bool whileProgressShown) {
        value.message = message;
        value.weight = weight;
        value.messageWhileProgressShown = whileProgressShown;
        return *this;
    }
    Ending& Views(ViewerOpening viewer) {
        value.viewer = viewer;
        return *this;
    }
    Ending& Refreshes() {
        value.refreshFileList = true;
        return *this;
    }
    Ending& KeepsMainWindow() {
        value.mainWindowBesideViewer = true;
        return *this;
    }
    // Implicit, so a chain can stand where EndingCase wants a RunEnding. It copies the value out,
    // which is needed because the chain returns references to a temporary that dies with the full
    // expression.
    operator RunEnding() const { return value; }
};

class RunEndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(RunEndingTest, DecidesWhatTheWindowDoes) {
    EXPECT_EQ(DecideRunEnding(GetParam().facts), GetParam().ending);
}

using enum RunMessage;
using enum RunMessageWeight;
using enum ViewerOpening;

// In the message column a bare NothingFound is the RunMessage; outcomes are written with
// SearchOutcome:: in front, which keeps the equal names apart. A failed engine overrides the other
// facts: even with cancelConfirmed and resultsError set, only its error is told. A viewer needs a
// file with content, so Found with an empty file records and warns but opens nothing. After a
// confirmed cancel the message can be None while its weight and timing are still set, and those
// are compared as well.
INSTANTIATE_TEST_SUITE_P(
    Table, RunEndingTest,
    ::testing::Values(EndingCase{"EngineFailed", Facts(std::nullopt, HasContent, true, true),
                                 Ending().Says(SearchFailed, Error, true)},
                      // Refused runs never touch the results file, but a failed open is still told.
                      EndingCase{"NoTerms", Facts(SearchOutcome::NoTerms, HasContent),
                                 Ending().Says(NoSearchTermsFound, Error, false)},
                      EndingCase{"NoFilesAfterFailedOpen", Facts(SearchOutcome::NoFiles, Missing, false, true),
                                 Ending().Warns().Says(NoFilesFound, Error, false)},
                      EndingCase{"Aborted", Facts(SearchOutcome::Aborted, HasContent),
                                 Ending().Records().Says(SearchAborted, Warning, true).Refreshes()},
                      EndingCase{"CancelNeverConfirmed", Facts(SearchOutcome::Cancelled, HasContent),
                                 Ending().Records()},
                      EndingCase{"CancelledBeforeTheFileWasMade", Facts(SearchOutcome::Cancelled, Missing, true),
                                 Ending().Records().Says(NoTermsWereFound, Notice, true)},
                      EndingCase{"CancelledWithEmptyFile", Facts(SearchOutcome::Cancelled, Empty, true),
                                 Ending().Records().Says(None, Notice, true)},
                      EndingCase{"CancelledWithResults", Facts(SearchOutcome::Cancelled, HasContent, true),
                                 Ending().Records().Says(None, Notice, true).Views(AskFirst).KeepsMainWindow()},
                      EndingCase{"Found", Facts(SearchOutcome::Found, HasContent), Ending().Records().Views(Yes)},
                      EndingCase{"FoundButWriteFailedPartWay", Facts(SearchOutcome::Found, HasContent, false, true),
                                 Ending().Records().Warns().Views(Yes)},
                      EndingCase{"FoundButNothingReachedTheFile", Facts(SearchOutcome::Found, Empty, false, true),
                                 Ending().Records().Warns()},
                      EndingCase{"NothingFound", Facts(SearchOutcome::NothingFound, Empty),
                                 Ending().Records().Says(NothingFound, Notice, false)}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// A stopSignal of 0 means that no signal stopped the run.
struct StatusCase {
    SearchOutcome outcome;
    int stopSignal;
    int status;
    friend void PrintTo(const StatusCase& c, std::ostream* out) {
        *out << static_cast<int>(c.outcome) << " signal " << c.stopSignal;
    }
};

class ExitStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ExitStatusTest, FollowsTheOutcomesVerdict) {
    EXPECT_EQ(ExitStatus(RowFor(GetParam().outcome).verdict, GetParam().stopSignal), GetParam().status);
}

// A run that finished gives 0 for matches and 1 for none, and a refused one gives 2. A run cut
// short gives 128 plus the signal, so SIGTERM, 15 on Linux, makes 143. Aborted counts as SIGINT
// although no signal is passed.
INSTANTIATE_TEST_SUITE_P(Table, ExitStatusTest,
                         ::testing::Values(StatusCase{SearchOutcome::Found, 0, 0},
                                           StatusCase{SearchOutcome::NothingFound, 0, 1},
                                           StatusCase{SearchOutcome::NoTerms, 0, 2},
                                           StatusCase{SearchOutcome::NoFiles, 0, 2},
                                           StatusCase{SearchOutcome::Cancelled, SIGTERM, 128 + SIGTERM},
                                           StatusCase{SearchOutcome::Cancelled, SIGHUP, 128 + SIGHUP},
                                           StatusCase{SearchOutcome::Aborted, 0, 128 + SIGINT}));

} // namespace
