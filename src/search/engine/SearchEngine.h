#pragma once
#include "CancelGate.h"
#include "FileScanner.h"
#include "ProgressCounters.h"
#include "ScanPool.h"

#include <cstdint>
#include <deque>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Folders already entered by a walk, by device and inode.
using VisitedFolders = std::set<std::pair<uint64_t, uint64_t>>;

class TermSet;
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
    std::string resultsFile;        // deleted and created anew; ignored when resultsFd >= 0
    int resultsFd = -1;             // write the results there instead (standard output)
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
    Aborted        // a cancel was still pending when the walk reached a folder
};

// What a search found and counted.
struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NothingFound;
    int64_t totalFiles = 0;
    int64_t totalBytes = 0;
    int64_t filesRead = 0;
    int64_t bytesSearched = 0;
    int64_t totalFound = 0;
    // Why the results file could not be written; empty when it was.
    std::string resultsError;
};

// Runs one search on the calling thread: counts, walks, scans and writes the results
// file, keeping `progress` current and stopping where `cancel` says so.
class SearchEngine {
public:
    SearchEngine(ProgressCounters& progress, CancelGate& cancel);
    ~SearchEngine();

    SearchResult run(const SearchOptions& options);

private:
    void countFolderTotals(const std::string& folder, VisitedFolders& visited);
    void searchFolderTree(const std::string& folder, VisitedFolders& visited);
    // Hands the files of one folder to the scanners; false once the search stops.
    bool scanFolder(const std::string& folder, const std::shared_ptr<FolderHandle>& handle,
                    const std::vector<FileEntry>& files);
    // Writes the results of the next file in line; false once the search stops.
    bool consumeNext();
    bool writeFoundTerms(const std::string& path, const FileResult& result);
    bool writeFoundLines(size_t seq, const FileResult& result);
    // Writes one occurrence, with the entry head before a file's first one.
    void writeRecord(size_t seq, const LineRecord& record);
    // Builds the term set and its matcher; false when a cancel stopped it.
    bool prepareTerms();
    // A cancel point: asks when a cancel is pending; true when the search must stop.
    bool cancelled();

    ProgressCounters& progress_;
    CancelGate& cancel_;
    const SearchOptions* options_ = nullptr;
    SearchResult result_;
    std::unique_ptr<TermSet> terms_;
    std::unique_ptr<ResultsWriter> writer_;
    std::unique_ptr<ScanPool> pool_;
    std::unique_ptr<FileMask> mask_;
    // Files handed to the pool and not yet written, in order.
    struct PendingFile {
        size_t seq;
        std::string path;
    };
    std::deque<PendingFile> pending_;
    size_t headWritten_ = SIZE_MAX;   // sequence number of the last file whose entry head is out
    bool stopped_ = false;
};

} // namespace engine
