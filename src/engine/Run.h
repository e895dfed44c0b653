#pragma once
#include "ReportSink.h"
#include "RunStops.h"
#include "SearchEngine.h"
#include "TreeCount.h"
#include "WriteQueue.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileMask;
class ResultsWriter;
class ScanPool;
class StepWriter;
class TermSet;
class TermTally;
class TreeFeed;

// One search from its start to its end: the order of its parts, each with one job.
// The terms are prepared (TermPreparation), the totals counted (TreeCount), the
// folders fed to the scanners (TreeFeed, ScanPool) and their steps queued (WriteQueue)
// for the writer (StepWriter), which reports everything through the one way out
// (ReportSink: the results writer, the skip sink and the progress counters, where a
// display samples the counts and the result is taken from when the search ends).
// Where it stops and why is RunStops' to say.
//
// Threads: everything here belongs to the search's own thread (the one execute() runs
// on), but for what StepWriter says it shares with the file next in line's scanner.
// The only other things any thread may touch meanwhile are atomics: the progress
// counters, the cancel gate, the count's cut flag and the results sink's failed().
class Run {
public:
    Run(const SearchOptions& options, ProgressCounters& progress, CancelGate& cancel);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs the search; once only.
    SearchResult execute();

private:
    // How the totals of this search are counted, and whether it walks a tree.
    struct Plan {
        bool walkTree;
        SearchOptions::Totals totals;
        bool countFirst() const { return totals == SearchOptions::Totals::CountFirst; }
    };

    // Writes the results into `results`; the part of execute() after the results file
    // is open.
    SearchOutcome search(OutputFile& results);
    // Counts the totals as `plan` says; the files to search when they are all in the
    // start folder.
    std::vector<FileEntry> countTotals(const std::string& folder, const Plan& plan);
    // Makes the writer, the tally and the scanners.
    void startWriting(OutputFile& results, const Plan& plan);
    // Feeds the folders (or the files `files` of `folder`) and writes every step.
    void feed(const std::string& folder, const Plan& plan, const std::vector<FileEntry>& files);
    // Closes the results as the run ended.
    SearchOutcome end(const Plan& plan);
    // A cancel while the terms were prepared ends the run as one at the scan's first
    // cancel point does: the results file started anew, nothing in it.
    SearchOutcome endBeforeWriting(OutputFile& results);
    // A cancel during the count leaves what it leaves with the count first: nothing
    // found, nothing left out, the results file empty (or untouched, without files).
    SearchOutcome endCutCount();
    // The result as it stands: the counts, and why the results file is not whole.
    SearchResult ended(SearchOutcome outcome) const;

    const SearchOptions& options_;
    CancelGate& cancel_;
    ReportSink report_;
    std::unique_ptr<TermSet> terms_;
    std::unique_ptr<FileMask> mask_;
    std::unique_ptr<TermTally> tally_; // what each term was found in, as the writer keeps it
    std::unique_ptr<ResultsWriter> writer_;
    WriteQueue queue_;
    std::unique_ptr<StepWriter> steps_;
    // After the step writer, which its scanners may report to until they are stopped.
    std::unique_ptr<ScanPool> pool_;
    std::unique_ptr<TreeFeed> feed_;
    RunStops stops_;
    // Last, so that a count alongside stops before what it uses goes.
    TreeCount count_;
};

} // namespace engine
