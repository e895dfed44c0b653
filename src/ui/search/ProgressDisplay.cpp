#include "ProgressDisplay.h"

#include "StatusForm.h"
#include "engine/GroupedNumbers.h"
#include "engine/ProgressTexts.h"

#include <QFile>
#include <QTime>

#include <cmath>

namespace {

constexpr int kBarTwips = 7150;
// Only files longer than this show the line bar, updated every kLineStep lines.
constexpr int64_t kLongFileLines = 10000;
constexpr int64_t kLineStep = 5000;

QString FromEngine(const std::string& text) {
    return QString::fromStdString(text);
}

int BarTwips(double fraction) {
    return static_cast<int>(std::lround(fraction * kBarTwips));
}

QString FileName(const std::string& name) {
    return QStringLiteral(" Name: ") + QFile::decodeName(QByteArray::fromStdString(name));
}

// Holds the window's painting while its labels and bars change, then paints them all
// at once: a label set alone (or a closed window brought back half-way) never shows.
class OneUpdate {
public:
    explicit OneUpdate(QWidget* window) : window_(window) { window_->setUpdatesEnabled(false); }
    ~OneUpdate() {
        window_->setUpdatesEnabled(true);
        window_->repaint();
    }
    OneUpdate(const OneUpdate&) = delete;
    OneUpdate& operator=(const OneUpdate&) = delete;

private:
    QWidget* window_;
};

} // namespace

ProgressDisplay::ProgressDisplay(SecondsClock clock)
    : clock_(clock ? std::move(clock) : SecondsClock([] { return QTime::currentTime().second(); })),
      separator_(engine::SystemGroupSeparator()) {}

void ProgressDisplay::Begin(StatusForm* form, const QString& folder) {
    form_ = form;
    percent_ = 0;
    searching_ = false;
    const OneUpdate update(form);
    form->SetReadingEntry(QString());
    form->SetFileCaption(QString());
    form->SetPath(folder);
    form->SetLineNbrWidth(0);
    form->SetTotalComplete(QStringLiteral("Initializing Search ..."));
    form->SetCaption(QStringLiteral("Initializing Search ..."));
    form->SetFilledWidth(0);
}

void ProgressDisplay::Sample(const engine::ProgressCounters::Snapshot& counters) {
    if (!form_) return;
    const OneUpdate update(form_);
    Show(counters);
}

void ProgressDisplay::Show(const engine::ProgressCounters::Snapshot& counters) {
    using Phase = engine::ProgressCounters::Phase;
    if (counters.phase == Phase::Idle || counters.phase == Phase::Counting) {
        // The running count shows only at every thousandth file. While the count goes on
        // beside the search, the window still shows the folder the search began at.
        if (counters.countedFilesShown > 0)
            form_->SetReadingEntry(
                FromEngine(engine::CountingText(counters.countedFilesShown, counters.countedBytesShown, separator_)));
        return;
    }
    if (!counters.place.folder.empty())
        form_->SetPath(QFile::decodeName(QByteArray::fromStdString(counters.place.folder)));
    if (!searching_) StartSearching(counters);
    if (counters.filesRead == 0) return;
    form_->SetReadingEntry(FromEngine(engine::ReadingFileText(counters.filesRead, counters.totalFiles, separator_)));
    form_->SetFileCaption(FileName(counters.place.file));
    // "Total Found: 0" stays from the window's design until the first hit.
    if (counters.totalFound > 0) form_->SetTotalFound(QStringLiteral("Total Found: ") + Grouped(counters.totalFound));
    ShowLineProgress(counters);
    UpdateProgress(counters.bytesSearched, counters.totalBytes);
}

void ProgressDisplay::StartSearching(const engine::ProgressCounters::Snapshot& counters) {
    searching_ = true;
    form_->SetReadingEntry(QStringLiteral("Reading File: 1 of ") + Grouped(counters.totalFiles));
    form_->SetFileCaption(FileName(counters.place.file));
    form_->SetTotalComplete(QStringLiteral("Less than 1% Complete"));
    form_->SetCaption(QStringLiteral("Less than 1% Complete"));
    form_->SetFilledWidth(10);
    form_->SetLineNbrText(QString());
    form_->SetLineNbrWidth(100);
}

void ProgressDisplay::ShowLineProgress(const engine::ProgressCounters::Snapshot& counters) {
    const int64_t lineCount = counters.lineCount;
    const bool longFile = lineCount > kLongFileLines;
    // The line reached is known at each hit; the display moves in whole steps of lines.
    const int64_t reached = longFile ? counters.lineNumber / kLineStep * kLineStep : 0;
    if (reached > 0) {
        form_->SetLineNbrText(FromEngine(engine::ExaminingLineText(reached, lineCount, separator_)));
        form_->SetLineNbrWidth(BarTwips(static_cast<double>(reached) / static_cast<double>(lineCount)));
    } else {
        form_->SetLineNbrText(QString());
        form_->SetLineNbrWidth(0);
    }
    // The term is known once the file's first occurrence is written; until then the
    // label stays hidden rather than show an empty pair of quotes.
    const std::string term = longFile ? counters.foundTerm : std::string();
    if (!term.empty()) form_->SetFoundText(QStringLiteral("Found: \"") + FromEngine(term) + QLatin1Char('"'));
    form_->SetLineProgressVisible(longFile);
    form_->SetFoundTextVisible(!term.empty());
}

void ProgressDisplay::UpdateProgress(int64_t bytesSearched, int64_t totalBytes) {
    percent_ = engine::PercentDone(bytesSearched, totalBytes, percent_);
    const int second = clock_();
    if (second == lastSecond_ || !form_) return;
    lastSecond_ = second;
    form_->SetTotalComplete(FromEngine(engine::TotalCompleteText(bytesSearched, totalBytes, percent_, separator_)));
    form_->SetCaption(FromEngine(engine::SearchCaption(percent_)));
    form_->SetFilledWidth(BarTwips(percent_ / 100.0));
    showFoundPicture_ = !showFoundPicture_;
    form_->ShowFoundPicture(showFoundPicture_);
}

QString ProgressDisplay::Grouped(int64_t value) const {
    return FromEngine(engine::FormatGrouped(value, separator_));
}
