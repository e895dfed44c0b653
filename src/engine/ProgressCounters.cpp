/*
 * Keeps the texts behind one mutex, while the numbers are atomics set without it. Getters return
 * copies, so a reader holds no reference into a string being changed.
 */
#include "ProgressCounters.h"

namespace engine {

void ProgressCounters::setFolder(const std::string& folder) {
    std::lock_guard lock(mutex_);
    folder_ = folder;
}

void ProgressCounters::setFile(const std::string& name) {
    std::lock_guard lock(mutex_);
    file_ = name;
}

void ProgressCounters::setFoundTerm(const std::string& term) {
    std::lock_guard lock(mutex_);
    foundTerm_ = term;
}

std::string ProgressCounters::folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

ProgressCounters::Place ProgressCounters::place() const {
    std::lock_guard lock(mutex_);
    // Both are copied under one lock; calling folder() and then file() could pair an old folder
    // with a new file.
    return {folder_, file_};
}

std::string ProgressCounters::file() const {
    std::lock_guard lock(mutex_);
    return file_;
}

std::string ProgressCounters::foundTerm() const {
    std::lock_guard lock(mutex_);
    return foundTerm_;
}

void ProgressCounters::reset() {
    phase = Phase::Idle;
    totalFiles = totalBytes = countedFilesShown = countedBytesShown = 0;
    filesRead = bytesSearched = fileBytesRead = totalFound = lineNumber = lineCount = 0;
    // The lock covers only the texts: a display sampling during a reset can see some counters
    // zeroed and others not yet.
    std::lock_guard lock(mutex_);
    folder_.clear();
    file_.clear();
    foundTerm_.clear();
}

} // namespace engine
