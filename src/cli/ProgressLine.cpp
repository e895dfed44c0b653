/*
 * Shows a search's counters on one terminal line from a thread of its own, which redraws until a
 * flag is set. Finishing sets the flag, joins the thread and wipes the line. The counters are held
 * by reference and must outlive the object.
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
    // Started in the body, when all members are initialised: percent_ is declared after thread_,
    // and the thread uses it.
    thread_ = std::thread([this] {
        while (!done_) {
            draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

ProgressLine::~ProgressLine() {
    finish();
}

void ProgressLine::finish() {
    // Only the first call goes on, so the destructor does nothing after an explicit finish. The
    // join comes before the wipe, or a last redraw could follow it.
    if (done_.exchange(true)) return;
    thread_.join();
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

void ProgressLine::draw() {
    using Phase = engine::ProgressCounters::Phase;
    std::string line;
    if (progress_.phase == Phase::Counting) {
        line = engine::CountingText(progress_.totalFiles, progress_.totalBytes, separator_);
    } else if (progress_.phase == Phase::Searching) {
        percent_ = engine::PercentDone(progress_.bytesSearchedSoFar(), progress_.totalBytes, percent_);
        line = engine::ReadingFileText(progress_.filesRead, progress_.totalFiles, separator_) + "  " +
               engine::PercentText(percent_) +
               "  Total Found: " + engine::FormatGrouped(int64_t(progress_.totalFound), separator_) + "  " +
               progress_.file();
    } else {
        return;
    }
    winsize ws{};
    // One column stays free so that the line does not wrap: 80 columns give 79, as does a failed
    // query.
    const size_t width = ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 1 ? ws.ws_col - 1 : 79;
    if (line.size() > width) line.resize(width);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
}

} // namespace cli
