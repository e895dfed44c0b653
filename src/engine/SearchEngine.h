#pragma once
#include "CancelGate.h"
#include "FileScanner.h"
#include "ProgressCounters.h"
#include "ScanPool.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TermSet;
class OutputFile;
class ResultsWriter;
struct FileEntry;
class FileMask;

// What a search is asked to do.
struct SearchOptions {
    std::string folder;             // absolute; with or without a trailing "/"
    std::string mask = "*.*";
    std::string termsText;          // the terms box: one term per line
    bool searchSubFolders = false;
    bool caseSensitive = false;
    bool showFoundText = false;
    // Where the results go: `results`, opened (and locked) by the caller for the
    // length of the run, else the file at `resultsFile`, opened here as a shell's ">"
    // opens it. Either is emptied only when the search starts writing, and never read.
    std::string resultsFile;
    OutputFile* results = nullptr;
    std::string groupSeparator = ",";
    bool lineProgress = false;      // count the lines of long files for the progress display
    unsigned threads = 0;           // scanning threads; 0: one per processor (both capped)
    // When the totals of a search with subfolders are counted. A progress display needs
    // them before the search starts; a summary at the end can have them counted along
    // the way, sparing a separate pass over the tree; without either only the number
    // of files is needed (to know whether there is anything to search at all).
    enum class Totals { CountFirst, CountWhileSearching, FilesOnly };
    Totals totals = Totals::CountFirst;
    ScanLimits limits;
};

// The scanning threads a search runs with `requested` asked for (0: one per processor):
// never more than a few per processor, nor 64 in all, since past that more threads only
// wait for the disk while each holds its own buffers and matcher scratch.
unsigned ScanThreadCount(unsigned requested);

// How a search ended.
enum class SearchOutcome {
    NoTerms,       // the terms box was empty: nothing was touched
    NoFiles,       // nothing to search: the old results file is untouched
    Found,         // something was found and written
    NothingFound,  // the results file is empty
    Cancelled,     // the user confirmed a cancel, or it was pending during the count
    Aborted        // a cancel was still pending when the writer reached a folder, with no
                   // cancel point between the click and that folder
};

// What a search found and counted.
struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NothingFound;
    int64_t totalFiles = 0;
    int64_t totalBytes = 0;
    int64_t filesRead = 0;
    int64_t bytesSearched = 0;
    int64_t totalFound = 0;
    // Why the results file could not be written; empty when it was. The first failed
    // write stops the search.
    std::string resultsError;
    int resultsErrno = 0;  // the system's error number of that failure
};

// Runs one search on the calling thread: counts, walks, scans and writes the results
// file, keeping `progress` current and stopping where `cancel` says so.
class SearchEngine {
public:
    SearchEngine(ProgressCounters& progress, CancelGate& cancel);
    ~SearchEngine();

    SearchResult run(const SearchOptions& options);

private:
    // Counts every file of the tree; false when a cancel cut the count short.
    bool countFolderTotals(const std::string& folder);
    void searchFolderTree(const std::string& folder);
    // Queues the files of one folder for the scanners, after the folder's own step
    // when the walk reached it; writes what is ready meanwhile.
    void queueFolder(const std::shared_ptr<const std::string>& folder, const std::shared_ptr<FolderHandle>& handle,
                     const std::vector<FileEntry>& files, bool walkStep);
    // Writes until fewer than `files` files and `folders` folders wait to be written.
    void writeUntilBelow(size_t files, size_t folders);
    // Takes the next queued step in line: a folder reached or a file's results.
    void consumeNext();
    void reachFolder(const std::string& folder);
    void consumeFile(size_t seq, const std::string& name, const std::string& path);
    bool writeFoundTerms(const std::string& path, const FileResult& result);
    bool writeFoundLines(size_t seq, const FileResult& result);
    // Writes one occurrence, with the entry head before a file's first one.
    void writeRecord(size_t seq, const LineRecord& record);
    // Builds the term set and its matcher; false when a cancel stopped it.
    bool prepareTerms();
    // A cancel point: asks when a cancel is pending; true when the search must stop.
    bool cancelled();
    // Stops the scanners and the walk: the search ends where it is.
    void halt();

    ProgressCounters& progress_;
    CancelGate& cancel_;
    const SearchOptions* options_ = nullptr;
    SearchResult result_;
    std::unique_ptr<TermSet> terms_;
    std::unique_ptr<ResultsWriter> writer_;
    std::unique_ptr<ScanPool> pool_;
    std::unique_ptr<FileMask> mask_;
    // What the writer has still to go through, in order: the folders the walk reached
    // (empty `name`) and the files handed to the scanners.
    struct PendingStep {
        size_t seq;
        std::shared_ptr<const std::string> folder;
        std::string name;
    };
    std::deque<PendingStep> pending_;
    size_t filesPending_ = 0;
    size_t foldersPending_ = 0;
    std::string writingPath_;         // of the file being written
    size_t headWritten_ = SIZE_MAX;   // sequence number of the last file whose entry head is out
    bool aborted_ = false;
    // Whether a cancel was pending when the writer finished its last step.
    bool pendingAfterLastStep_ = false;
    bool stopped_ = false;
};

} // namespace engine
