/*
 * Turns a filled width into a whole percentage, limits how often the progress bar's value changes,
 * and paints just the empty box.
 */
#include "BarTrack.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int kReportIntervalMs = 250;

} // namespace

BarTrack::BarTrack(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void BarTrack::ReportShare(int filled, int full) {
    // The 64-bit product cannot overflow; 1 of 3 gives 33, and a zero `full` gives 0.
    const int percent = full > 0 ? std::clamp(static_cast<int>(100LL * filled / full), 0, 100) : 0;
    if (percent == value()) return;
    const bool end = percent == minimum() || percent == maximum();
    // A skipped share leaves value() unchanged, so a later call can still report it.
    if (!end && sinceReport_.isValid() && sinceReport_.elapsed() < kReportIntervalMs) return;
    sinceReport_.start();
    setValue(percent);
}

void BarTrack::paintEvent(QPaintEvent*) {
    // Drawn as the plain boxed track it always was, not as the style's progress bar.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
