#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ProgressCounters.h"

class StatusForm;

// Shows what a running search has done in its progress window. The counters are
// sampled often, one snapshot at a time, and every label and bar is painted from that
// one snapshot in one update; the folder, file and count labels follow it at once; the
// percentage, bar, caption and alternating picture change at most once per clock
// second. Which picture shows and the second of the last change carry over from run to
// run, so one display serves every search of the main window.
class ProgressDisplay {
public:
    // The seconds field (0 to 59) of the current time of day; tests step it by hand.
    using SecondsClock = std::function<int()>;

    explicit ProgressDisplay(SecondsClock clock = {});

    // The window as a run starts, before anything is counted: the search folder,
    // "Initializing Search ..." and empty bars.
    void Begin(StatusForm* form, const QString& folder);

    // Brings the window up to date with the counters of the running search, as they
    // stood together at one moment.
    void Sample(const engine::ProgressCounters::Snapshot& counters);

private:
    // The once-per-second part of the display: the totals line, the caption, the bar
    // and the picture swap, skipped while the clock shows the second of the last one.
    void UpdateProgress(int64_t bytesSearched, int64_t totalBytes);
    void Show(const engine::ProgressCounters::Snapshot& counters);
    void StartSearching(const engine::ProgressCounters::Snapshot& counters);
    void ShowLineProgress(const engine::ProgressCounters::Snapshot& counters);
    QString Grouped(int64_t value) const;

    SecondsClock clock_;
    std::string separator_;
    QPointer<StatusForm> form_;
    int lastSecond_ = 0;
    bool showFoundPicture_ = false;
    int percent_ = 0;
    bool searching_ = false;
};
