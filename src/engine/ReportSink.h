#pragma once
#include "ProgressCounters.h"
#include "SearchSink.h"
#include "SkipReason.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class SkipSink;

// The one way out of a run: what is found goes on to the results sink (which also counts
// it into the term tally), what was left out to the skip sink, and where the writing is
// and what it has counted to the progress counters a display samples.
//
// Threads: the search's own, but for what an occurrence reports (entryFound, entryTerm,
// lineFound), which the scanner of a file streaming its occurrences calls while the
// search's own thread waits for that file (see StepWriter), and failed(), any thread.
//
// The counters stay atomics that a display reads whenever it likes: a step (a folder, a
// file, an entry) is told here as it is written, one call next to a file's open and
// read; the figures a scanner moves on after every buffer (bytes read, line reached) are
// plain atomic stores into progress(), reached through here once when the scanners
// start, so the scan's inner loop meets no call or lock on their account.
class ReportSink {
public:
    ReportSink(ProgressCounters& progress, SkipSink* skipped);

    // Where what is found goes from now on; none until the run writes.
    void startWriting(SearchSink& results) { results_ = &results; }
    ProgressCounters& progress() { return progress_; }
    const ProgressCounters& progress() const { return progress_; }

    void enterPhase(ProgressCounters::Phase phase) { progress_.phase = phase; }
    // Files and bytes the totals grow by.
    void counted(int64_t files, int64_t bytes);
    // Files read as holding nothing, without a scan (there are no terms).
    void readUnscanned(int64_t files);

    // The writing reached a folder, or began a file of it; the file ended, `size` bytes.
    void folderReached(const std::string& folder);
    void fileBegun(const std::string& folder, const std::string& name);
    void fileLines(int64_t lineCount) { progress_.lineCount = lineCount; }
    void fileEnded(uint64_t size);

    // An entry of the results: a file, or a text inside one, `path`; as SearchSink.
    SearchSink::Mark entryFound(std::string_view path);
    // The term the current file's first entry was found for, for the found-text label.
    void entryTerm(const std::string& term) { progress_.setFoundTerm(term); }
    void termFound(std::string_view text, size_t term) { results_->termFound(text, term); }
    void lineFound(int64_t lineNumber, std::string_view snippet, size_t term);
    void textHolds(uint32_t id, SearchSink::Mark entry) { results_->textHolds(id, entry); }
    // Nothing more can be kept. Any thread.
    bool failed() const { return results_ && results_->failed(); }

    // Something was left out. While the totals are still counted it is held back: a
    // cancel then would leave nothing of the search, so it is told once they are known.
    void skipped(const std::string& path, SkipReason reason);
    void tellHeldSkips();
    const SkipCounts& skipCounts() const { return skipCounts_; }
    // Forgets what was found and left out: a cancel during the count leaves nothing.
    void dropFound();

private:
    ProgressCounters& progress_;
    SkipSink* skipSink_;
    SearchSink* results_ = nullptr; // set before any scanner starts, then only read
    // The search's own thread's only.
    SkipCounts skipCounts_;
    std::vector<std::pair<std::string, SkipReason>> heldSkips_; // in the results' order
};

} // namespace engine
