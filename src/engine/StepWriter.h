#pragma once
#include "SearchSink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CancelGate;
class ReportSink;
class RunStops;
class ScanPool;
class TermSet;
class TreeCount;
class WriteQueue;
struct FileResult;
struct LineRecord;
struct SearchOptions;

// Writes a run's queued steps in the results' order: reaches each folder, takes each
// file's result from the scanners and reports what it holds, with a cancel point after
// every term's test.
//
// Threads: the search's own. reportLine() is called from inside ScanPool::next() once
// the file next in line streams its occurrences, while this thread waits for that very
// file, with what its scanner hands over.
class StepWriter {
public:
    StepWriter(const SearchOptions& options, const TermSet& terms, ScanPool& pool, WriteQueue& queue,
               ReportSink& report, RunStops& stops, CancelGate& cancel, TreeCount& count);

    // Writes the next queued step.
    void writeNext();
    // Writes while `files` files or the most folders wait.
    void writeWhileHolding(size_t files);
    // Writes what is ready without waiting for a scanner.
    void writeReady();
    // Writes every step left.
    void writeAll();

    // Reports one occurrence, with the file before its first one.
    void reportLine(size_t seq, const LineRecord& record);

private:
    void reachFolder(const std::string& folder);
    void writeFile(size_t seq, const std::string& folder, const std::string& name);
    bool reportFoundTerms(const std::string& path, const FileResult& result);
    // Reports the unique terms `ids` one text holds, under `path`.
    bool reportTextTerms(const std::string& path, const std::vector<uint32_t>& ids);
    bool reportFoundLines(size_t seq, const FileResult& result);
    // Tells the sink the terms each text of the file holds, with found text.
    void reportHeldTerms(const FileResult& result);

    const SearchOptions& options_;
    const TermSet& terms_;
    ScanPool& pool_;
    WriteQueue& queue_;
    ReportSink& report_;
    RunStops& stops_;
    CancelGate& cancel_;
    TreeCount& count_;
    std::string writingPath_;       // of the file being written
    size_t headWritten_ = SIZE_MAX; // sequence number of the last file whose entry head is out
    std::string headMember_;        // and the text inside it the head names
    // The entries of the file being written: each text's name and where its entry ends.
    std::vector<std::pair<std::string, SearchSink::Mark>> entries_;
};

} // namespace engine
