#pragma once
#include "engine/ProgressCounters.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace cli {

// A one-line progress display on standard error, redrawn in place a few times a
// second from the engine's counters; only used while standard error is a terminal.
class ProgressLine {
public:
    ProgressLine(const engine::ProgressCounters& progress, std::string separator);
    ~ProgressLine();
    // Stops redrawing and clears the line.
    void finish();

private:
    void draw();

    const engine::ProgressCounters& progress_;
    std::string separator_;
    std::mutex mutex_;
    std::condition_variable wake_; // ends the pause between redraws at once when finished
    bool done_ = false;
    std::thread thread_;
    int percent_ = 0;
};

} // namespace cli
