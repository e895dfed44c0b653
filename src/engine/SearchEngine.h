#pragma once
#include "CancelGate.h"
#include "FileScanner.h"
#include "NeverRead.h"
#include "ProgressCounters.h"
#include "SearchCounts.h"
#include "SearchError.h"
#include "SkipReason.h"
#include "TermReport.h"
#include "WalkHandOver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class OutputFile;
class SkipSink;

// What a search is asked to do.
struct SearchOptions {
    std::string folder; // absolute; with or without a trailing "/"
    // A file of `folder` to search alone, whatever the mask and its name; the folder's
    // other files and subfolders are not searched.
    std::string onlyFile;
    std::string mask = "*.*";
    std::string termsText; // the terms box: one term per line
    bool searchSubFolders = false;
    bool caseSensitive = false;
    // Count an occurrence only where no word character is just before or after it.
    bool wholeWord = false;
    // Each term is a regular expression in the matcher's syntax, matched within a line.
    bool patterns = false;
    bool showFoundText = false;
    // Search the text of documents, compressed files and archives (each member with a
    // path line of its own) instead of their bytes.
    bool documents = false;
    // Search files whose names start with "." too (hidden folders are entered anyway).
    bool hiddenFiles = false;
    // Where the results go: `results`, opened (and locked) by the caller for the
    // length of the run, else the file at `resultsFile`, opened here as a shell's ">"
    // opens it. Either is emptied only when the search starts writing, and never read.
    std::string resultsFile;
    OutputFile* results = nullptr;
    // Told of every file and folder the search leaves out, in the results' order; may be null.
    SkipSink* skipped = nullptr;
    // What the caller writes or keeps beside the results: never read, as the results
    // file is not (ScanLimits::neverRead is made of them, by the search).
    OwnFiles ownFiles;
    std::string groupSeparator = ",";
    bool lineProgress = false; // count the lines of long files for the progress display
    unsigned threads = 0;      // scanning threads; 0: one per processor (both capped)
    // Count what each line of the term list is found in (SearchResult::termReport);
    // a search that nobody asks the counts of spares their cost.
    bool countTerms = true;
    // When the totals of a search with subfolders are counted. A progress display needs
    // them early: counted first, before the search starts, or alongside it, by a pass of
    // its own on another thread, so that the search need not wait for them. Until they
    // are known the progress shows the count, and a cancel ends the run as a cancel
    // during a count first does: silently, the results file emptied. A summary at the
    // end can have them counted along the way, sparing a separate pass over the tree;
    // without either only the number of files is needed (to know whether there is
    // anything to search at all).
    enum class Totals { CountFirst, CountAlongside, CountWhileSearching, FilesOnly };
    Totals totals = Totals::CountFirst;
    // How far the count alongside may walk ahead of the search, handing it the folders.
    HandOverLimits handOver;
    // What is found while the count alongside runs is held back, so that a cancel then
    // leaves a results file that never had it: this much in memory, the rest in an
    // unnamed temporary file.
    size_t heldResultsMemory = size_t(32) << 20;
    ScanLimits limits;
    // Points where a test holds a run to act at a known step instead of racing it; empty
    // in the programs. Each is called on the thread named and may block it.
    struct Hooks {
        // On the search's own thread, as the results reach a folder (its path ends in
        // "/"), before a pending cancel is looked at there.
        std::function<void(const std::string& folder)> folderReached;
        // On the thread that counts the totals (the search's own when they are counted
        // first), once it has listed a folder and before it counts it.
        std::function<void(const std::string& folder)> folderListed;
    };
    Hooks hooks;
};

// The scanning threads a search runs with `requested` asked for (0: one per processor):
// never more than a few per processor, nor 64 in all, since past that more threads only
// wait for the disk while each holds its own buffers and matcher scratch.
unsigned ScanThreadCount(unsigned requested);

// How a search ended.
enum class SearchOutcome {
    NoTerms,      // the terms box was empty: nothing was touched
    NoFiles,      // nothing to search: the old results file is untouched
    Found,        // something was found and written
    NothingFound, // the results file is empty
    Cancelled,    // the user confirmed a cancel, or made one during the count
    Aborted       // a cancel was still pending when the writer reached a folder, with no
                  // cancel point between the click and that folder
};

// What a search found and counted.
struct SearchResult : SearchCounts {
    SearchOutcome outcome = SearchOutcome::NothingFound;
    SkipCounts skipped; // what the search left out, by reason
    // Why the results file could not be written; none when it was. The first failed
    // write stops the search.
    std::optional<SearchError> resultsError;
    // What each line of the term list was found in, as far as the results went; none
    // when the search ended before its terms were ready.
    std::shared_ptr<const TermReport> termReport;
};

// Runs searches on the calling thread, one at a time: each counts, walks, scans and
// writes the results file, keeping `progress` current and stopping where `cancel`
// says so. A search that cannot go on throws SearchError.
class SearchEngine {
public:
    SearchEngine(ProgressCounters& progress, CancelGate& cancel);

    SearchResult run(const SearchOptions& options);

private:
    ProgressCounters& progress_;
    CancelGate& cancel_;
};

} // namespace engine
