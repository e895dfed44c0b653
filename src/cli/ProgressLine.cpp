/*
 * Redraws one terminal line from a thread of its own, about ten times a second, until finish()
 * stops it. The mutex guards done_ alone; percent_ needs no lock, as only the drawing thread
 * touches it.
 */
#include "ProgressLine.h"

#include "engine/GroupedNumbers.h"
#include "engine/ProgressTexts.h"

#include <chrono>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cli {

ProgressLine::ProgressLine(const engine::ProgressCounters& progress, std::string separator)
    : progress_(progress),
      separator_(std::move(separator)) {
    // Started in the body, not in the initializer list: percent_ is declared after thread_, and
    // draw() must not run before it is set.
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!done_) {
            // Drawing happens unlocked, so a slow terminal does not hold the mutex.
            lock.unlock();
            draw();
            lock.lock();
            // Woken by finish(): a search that has ended does not wait for the next redraw.
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    });
}

ProgressLine::~ProgressLine() {
    finish();
}

void ProgressLine::finish() {
    {
        std::lock_guard lock(mutex_);
        // The destructor calls this again after an explicit finish(); a second join() would throw.
        if (done_) return;
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Cleared after the join, so no late redraw can follow.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void ProgressLine::draw() {
    using Phase = engine::ProgressCounters::Phase;
    // One snapshot a line: the file shown is the one the counts stand at.
    const engine::ProgressCounters::Snapshot progress = progress_.snapshot();
    std::string line;
    if (progress.phase == Phase::Counting) {
        line = engine::CountingText(progress.totalFiles, progress.totalBytes, separator_);
    } else if (progress.phase == Phase::Searching) {
        percent_ = engine::PercentDone(progress.bytesSearched, progress.totalBytes, percent_);
        line = engine::ReadingFileText(progress.filesRead, progress.totalFiles, separator_) + "  " +
               engine::PercentText(percent_) +
               "  Total Found: " + engine::FormatGrouped(progress.totalFound, separator_) + "  " + progress.place.file;
    } else {
        return;
    }
    winsize ws{};
    // One column stays free, 79 of 80, so the line does not wrap and "\r" gets back to its start.
    const size_t width = ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 ? ws.ws_col - 1 : 79;
    if (line.size() > width) line.resize(width);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}

} // namespace cli
