/*
 * Passes each event of a run on to the progress counters, the results sink or the skip sink.
 * startWriting() has to come before entries or lines are reported, as those calls use the results
 * sink unchecked.
 */
#include "ReportSink.h"

#include "SkipSink.h"

namespace engine {

ReportSink::ReportSink(ProgressCounters& progress, SkipSink* skipped) : progress_(progress), skipSink_(skipped) {}

void ReportSink::counted(int64_t files, int64_t bytes) {
    progress_.totalFiles += files;
    progress_.totalBytes += bytes;
}

void ReportSink::readUnscanned(int64_t files) {
    progress_.filesRead += files;
}

void ReportSink::folderReached(const std::string& folder) {
    progress_.reachFolder(folder);
}

void ReportSink::fileBegun(const std::string& folder, const std::string& name) {
    // The display shows the file being written from its start, whatever the scanners
    // are reading ahead of it.
    progress_.beginFile(folder, name);
}

void ReportSink::fileEnded(uint64_t size) {
    progress_.endFile(size);
}

SearchSink::Mark ReportSink::entryFound(std::string_view path) {
    const SearchSink::Mark entry = results_->fileFound(path);
    ++progress_.totalFound;
    return entry;
}

void ReportSink::lineFound(int64_t lineNumber, std::string_view snippet, size_t term) {
    progress_.lineNumber = lineNumber;
    results_->lineFound(lineNumber, snippet, term);
}

// Each skip goes through the held list, so those kept back during the count are told ahead of a
// newer one and the order is preserved.
void ReportSink::skipped(const std::string& path, SkipReason reason) {
    heldSkips_.emplace_back(path, reason);
    if (progress_.phase != ProgressCounters::Phase::Counting) tellHeldSkips();
}

void ReportSink::tellHeldSkips() {
    for (const auto& [path, reason] : heldSkips_) {
        skipCounts_.add(reason);
        if (skipSink_) skipSink_->skipped(path, reason);
    }
    heldSkips_.clear();
}

// The skip tally needs no undoing for held entries, because they are counted only when told.
void ReportSink::dropFound() {
    heldSkips_.clear();
    progress_.totalFound = 0;
}

} // namespace engine
