#pragma once
#include "ReportSink.h"
#include "RunStops.h"
#include "SearchEngine.h"
#include "SearchSink.h"
#include "TreeCount.h"
#include "WriteQueue.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FileMask;
class FolderHandle;
class ResultsWriter;
class ScanPool;
class SearchSink;
class TermSet;
class TermTally;
struct FileEntry;
struct FolderListing;
struct FileResult;
struct LineRecord;

// One search from its start to its end, with everything it keeps while it runs. Its
// counts live in `progress` alone, where a display samples them; the result is taken
// from there when the search ends.
//
// Threads: everything here belongs to the search's own thread (the one execute() runs
// on), except what reports to the sink: the entry state (writingPath_, headWritten_,
// headMember_, entries_), the report sink and the tally. While the search's own thread waits
// in ScanPool::next() for the file next in line, that file's scanner may report its
// occurrences itself (the pool's Stream); the pool's lock orders the two, so only one
// of them touches the entry state at a time. The only other things either may touch
// meanwhile are atomics: the progress counters, the cancel gate, the count's cut flag
// and the sink's failed().
class Run {
public:
    Run(const SearchOptions& options, ProgressCounters& progress, CancelGate& cancel);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Runs the search; once only.
    SearchResult execute();

private:
    // Writes the results into `results`; the part of execute() after the terms are ready.
    SearchOutcome search(OutputFile& results);
    // The result as it stands: the counts, and why the results file is not whole.
    SearchResult ended(SearchOutcome outcome) const;
    // A cancel during the count leaves what it leaves with the count first: nothing
    // found, nothing left out, the results file empty (or untouched, without files).
    SearchOutcome endCutCount();
    void searchFolderTree(const std::string& folder);
    // Searches the folders the count alongside hands over, until it is over or stops.
    void searchHandedOver(WalkHandOver& handOver);
    // Walks the tree and searches it, past the folder `after` when one is given.
    void walkFolderTree(const std::string& start, const std::string& after);
    // The files of a folder the search reads.
    std::vector<FileEntry> searched(const FolderListing& listing) const;
    // Queues the files of one folder for the scanners, after the folder's own step
    // when the walk reached it; writes what is ready meanwhile.
    void queueFolder(const std::shared_ptr<const std::string>& folder, const std::shared_ptr<FolderHandle>& handle,
                     const std::vector<FileEntry>& files, bool walkStep);
    // Writes while `files` files or the most folders wait.
    void writeWhileHolding(size_t files);
    // Takes the next queued step in line: a folder reached or a file's results.
    void consumeNext();
    void reachFolder(const std::string& folder);
    // Queues an entry of what was left out behind the steps the walk queued before it.
    void queueSkip(const std::string& path, SkipReason reason);
    void consumeFile(size_t seq, const std::string& name, const std::string& path);
    bool reportFoundTerms(const std::string& path, const FileResult& result);
    // Reports the unique terms `ids` one text holds, under `path`.
    bool reportTextTerms(const std::string& path, const std::vector<uint32_t>& ids);
    bool reportFoundLines(size_t seq, const FileResult& result);
    // Tells the sink the terms each text of the file holds, with found text.
    void reportHeldTerms(const FileResult& result);
    // Reports one occurrence, with the file before its first one.
    void reportLine(size_t seq, const LineRecord& record);
    // Builds the term set and its matcher; false when a cancel stopped it.
    bool prepareTerms();

    const SearchOptions& options_;
    CancelGate& cancel_;
    ReportSink report_; // where everything found, left out and counted goes
    std::unique_ptr<TermSet> terms_;
    std::unique_ptr<FileMask> mask_;
    std::unique_ptr<TermTally> tally_; // what each term was found in, as the writer keeps it
    std::unique_ptr<ResultsWriter> writer_;
    std::unique_ptr<ScanPool> pool_;
    WriteQueue queue_;
    std::string writingPath_;       // of the file being written
    size_t headWritten_ = SIZE_MAX; // sequence number of the last file whose entry head is out
    std::string headMember_;        // and the text inside it the head names
    // The entries of the file being written: each text's name and where its entry ends.
    std::vector<std::pair<std::string, SearchSink::Mark>> entries_;
    RunStops stops_;
    // Last, so that a count alongside stops before what it uses goes.
    TreeCount count_;
};

} // namespace engine
