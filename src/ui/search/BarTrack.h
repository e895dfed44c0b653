#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

// The track of one of the progress window's bars: a grey box the filled part is drawn
// over. To a screen reader it is a progress bar with the share the filled part shows.
class BarTrack : public QProgressBar {
    Q_OBJECT

public:
    explicit BarTrack(QWidget* parent);

    // Tells screen readers that `filled` of `full` is done: at most a few times a
    // second, as a search moves its bars thousands of times a second, but an empty or
    // full bar at once.
    void ReportShare(int filled, int full);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QElapsedTimer sinceReport_;
};
