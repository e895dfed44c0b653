/*
 * Keeps the figures and texts of a running search so that a display can copy them as one. Changes
 * that span several values are made under the same mutex that snapshot() holds while it copies.
 */
#include "ProgressCounters.h"

namespace engine {

void ProgressCounters::reachFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    place_ = {folder, {}};
}

void ProgressCounters::beginFile(const std::string& folder, const std::string& name) {
    std::lock_guard lock(mutex_);
    place_ = {folder, name};
    foundTerm_.clear();
    lineCount = 0;
    lineNumber = 0;
    fileBytesRead = 0;
    ++filesRead;
}

// Both byte figures change under the lock: with 5000 bytes done and a file of 300 read, a snapshot
// shows 5300 before and after, not 5000 in between.
void ProgressCounters::endFile(uint64_t size) {
    std::lock_guard lock(mutex_);
    lineCount = 0;
    fileBytesRead = 0;
    bytesSearched += int64_t(size);
}

void ProgressCounters::setFoundTerm(const std::string& term) {
    std::lock_guard lock(mutex_);
    foundTerm_ = term;
}

ProgressCounters::Snapshot ProgressCounters::snapshot() const {
    std::lock_guard lock(mutex_);
    Snapshot s;
    // counts() takes no lock itself, so it can be called with the mutex held; its bytes leave out
    // the current file, hence the next assignment.
    static_cast<SearchCounts&>(s) = counts();
    s.bytesSearched = bytesSearchedSoFar();
    s.phase = phase;
    s.countedFilesShown = countedFilesShown;
    s.countedBytesShown = countedBytesShown;
    s.lineNumber = lineNumber;
    s.lineCount = lineCount;
    s.place = place_;
    s.foundTerm = foundTerm_;
    return s;
}

SearchCounts ProgressCounters::counts() const {
    return {totalFiles, totalBytes, filesRead, bytesSearched, totalFound};
}

void ProgressCounters::reset() {
    phase = Phase::Idle;
    totalFiles = totalBytes = countedFilesShown = countedBytesShown = 0;
    filesRead = bytesSearched = fileBytesRead = totalFound = lineNumber = lineCount = 0;
    std::lock_guard lock(mutex_);
    place_ = {};
    foundTerm_.clear();
}

} // namespace engine
