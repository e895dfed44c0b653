// What the progress window shows for the counters of a search, and the rule that its
// percentage, bar, caption and picture change at most once per clock second.

#include "SearchTestSupport.h"
#include "app/Twips.h"
#include "engine/ProgressCounters.h"
#include "ui/search/ProgressDisplay.h"
#include "ui/search/StatusForm.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

using Phase = engine::ProgressCounters::Phase;

namespace {

// What the window showed as one of its labels or bars was painted.
struct Painted {
    QString folder;
    QString file;
    QString complete;
    QString caption;
    // Filled width of the percentage bar, 7150 when full.
    int barTwips;
};

// Notes the whole window's state whenever one of its labels or bars is painted.
class PaintWatch : public QObject {
public:
    // The names must match the object names in the form, since findChild looks the controls up by
    // them.
    explicit PaintWatch(StatusForm* form) : form_(form) {
        for (const char* name : {"lblPath", "lblFile", "lblTotalComplete", "lblFilledStatus"})
            form->findChild<QWidget*>(QString::fromLatin1(name))->installEventFilter(this);
    }
    // One entry for each paint event, in order, so the same state can appear several times.
    std::vector<Painted> painted;

protected:
    // Runs before the watched control handles the event, so it reads what the labels hold at that
    // moment. If a sample changed and repainted the controls one by one, an entry would mix old
    // and new values. The base class returns false, which lets the control go on to paint itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.push_back({Text("lblPath"), Text("lblFile"), Text("lblTotalComplete"), form_->windowTitle(),
                               form_->FilledWidth()});
        return QObject::eventFilter(watched, event);
    }

private:
    QString Text(const char* label) const { return form_->findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    StatusForm* form_;
};

// The percentage a text of the window names ("Less than 1%" is the bar's first step).
int PercentIn(const QString& text) {
    // Has to come before the pattern, which would read "Less than 1% Complete" as 1.
    if (text.contains(QStringLiteral("Less than 1%"))) return 0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)% Complete")).match(text);
    // -1 stands for a text without a percentage, such as "Initializing Search ...".
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Drives the display by hand: a test fills the counters, sets the clock, passes a snapshot to
// Sample and reads the form's controls. No engine runs, so nothing changes between two samples but
// what the test sets. Qt Test calls init and cleanup around each test function and each data row,
// so each starts with a new display and form.
class tst_ProgressDisplay : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startShowsTheFolderAndInitializing();
    void countingShowsEveryThousandthFile();
    void searchStartsAtTheFirstFile();
    void totalsLineFollowsTheBytes_data();
    void totalsLineFollowsTheBytes();
    void displayChangesOncePerClockSecond();
    void picturesAlternateAcrossRuns();
    void lineProgressOnlyForLongFiles_data();
    void lineProgressOnlyForLongFiles();
    void everyPaintedStateIsOneSnapshot();

private:
    QString Text(const char* label) const { return form_->findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    // isVisible is false for a control whose window is hidden, so a true result also says that the
    // form is on screen.
    bool Visible(const char* label) const {
        return form_->findChild<QWidget*>(QString::fromLatin1(label))->isVisible();
    }
    // Counters of a search that has read `filesRead` of 4 files.
    void Searching(int64_t filesRead, int64_t bytesSearched, int64_t totalBytes);

    // The clock second the display reads through the function given to it in init; a test moves
    // time by assigning here.
    int second_ = 0;
    std::unique_ptr<SearchSandbox> sandbox_;
    std::unique_ptr<StatusForm> form_;
    std::unique_ptr<ProgressDisplay> display_;
    engine::ProgressCounters counters_;
};

void tst_ProgressDisplay::init() {
    // Comes first because it sets the global paths, which then hold before the form is built and
    // loaded.
    sandbox_ = std::make_unique<SearchSandbox>();
    second_ = 0;
    display_ = std::make_unique<ProgressDisplay>([this] { return second_; });
    form_ = std::make_unique<StatusForm>();
    // The counters are a plain member of the one test object, so values from the previous test
    // would otherwise carry over.
    counters_.reset();
    display_->Begin(form_.get(), QStringLiteral("/data/"));
    form_->Load();
}

void tst_ProgressDisplay::cleanup() {
    form_.reset();
    display_.reset();
    sandbox_.reset();
}

// Sets the numbers after beginFile, so the values passed in are the ones the next snapshot holds.
// The clock is left alone: whether the percentage moves depends on the second the test sets.
void tst_ProgressDisplay::Searching(int64_t filesRead, int64_t bytesSearched, int64_t totalBytes) {
    counters_.phase = Phase::Searching;
    counters_.beginFile("/data/", "b.txt");
    counters_.totalFiles = 4;
    counters_.totalBytes = totalBytes;
    counters_.filesRead = filesRead;
    counters_.bytesSearched = bytesSearched;
}

// Takes no sample, so what is checked here comes from Begin and Load alone.
void tst_ProgressDisplay::startShowsTheFolderAndInitializing() {
    QCOMPARE(Text("lblPath"), QStringLiteral("/data/"));
    QCOMPARE(Text("ReadingEntry"), QString());
    QCOMPARE(Text("lblFile"), QString());
    QCOMPARE(Text("lblTotalComplete"), QStringLiteral("Initializing Search ..."));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Initializing Search ..."));
    QCOMPARE(form_->FilledWidth(), 0);
    QCOMPARE(form_->LineNbrWidth(), 0);
}

void tst_ProgressDisplay::countingShowsEveryThousandthFile() {
    counters_.phase = Phase::Counting;
    counters_.totalFiles = 999;
    display_->Sample(counters_.snapshot());
    QCOMPARE(Text("ReadingEntry"), QString());
    // The text follows these two counters and not totalFiles: 2,345 files are known by now, yet
    // 2,000 is shown.
    counters_.countedFilesShown = 2000;
    counters_.countedBytesShown = 1234567;
    counters_.totalFiles = 2345;
    display_->Sample(counters_.snapshot());
    QCOMPARE(Text("ReadingEntry"), QStringLiteral("Total Files: 2,000 (1,234,567 bytes)"));
    QCOMPARE(Text("lblTotalComplete"), QStringLiteral("Initializing Search ..."));
}

void tst_ProgressDisplay::searchStartsAtTheFirstFile() {
    counters_.phase = Phase::Searching;
    counters_.totalFiles = 2500;
    counters_.beginFile("/data/", "a.txt");
    // No file is finished, yet the text says "1 of 2,500": a count of 0 is shown as the first
    // file. With filesRead at 2, displayChangesOncePerClockSecond expects "2 of 4".
    counters_.filesRead = 0;
    display_->Sample(counters_.snapshot());
    QCOMPARE(Text("ReadingEntry"), QStringLiteral("Reading File: 1 of 2,500"));
    QCOMPARE(Text("lblFile"), QStringLiteral(" Name: a.txt"));
    QCOMPARE(Text("lblTotalComplete"), QStringLiteral("Less than 1% Complete"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Less than 1% Complete"));
    // The first step of the bar is a fixed 10, not a share of 7150.
    QCOMPARE(form_->FilledWidth(), 10);
    QCOMPARE(Text("lblTotalFound"), QStringLiteral("Total Found: 0"));
}

void tst_ProgressDisplay::totalsLineFollowsTheBytes_data() {
    QTest::addColumn<qint64>("bytesSearched");
    QTest::addColumn<qint64>("fileBytesRead"); // of the file being read
    QTest::addColumn<qint64>("totalBytes");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("barTwips");

    // The percentage is cut, not rounded: 499 of 2000 is 24.95%, shown as 24. The bar follows the
    // shown figure, 0.24 * 7150 = 1716. KBytes are rounded thousands, and 499 bytes round to 0,
    // which is left blank.
    QTest::newRow("under half a KByte") << qint64(499) << qint64(0) << qint64(2000)
                                        << "Total KBytes Searched:  of 2 (24% Complete)"
                                        << "Search 24% Complete" << 1716;
    // 900 bytes round up to 1 KByte, and 0.45 * 7150 = 3217.5 rounds up to 3218.
    QTest::newRow("45 percent") << qint64(900) << qint64(0) << qint64(2000)
                                << "Total KBytes Searched: 1 of 2 (45% Complete)"
                                << "Search 45% Complete" << 3218;
    // Bytes of the file still being read count as searched: 450 + 450 gives the same 45% as the
    // row above.
    QTest::newRow("45 percent, half of it in the file being read")
        << qint64(450) << qint64(450) << qint64(2000) << "Total KBytes Searched: 1 of 2 (45% Complete)"
        << "Search 45% Complete" << 3218;
    QTest::newRow("all") << qint64(2500000) << qint64(0) << qint64(2500000)
                         << "Total KBytes Searched: 2,500 of 2,500 (100% Complete)"
                         << "Search 100% Complete" << 7150;
    // With a total of 0 there is nothing to divide by: the caption says "< 1%", both KByte figures
    // are blank and the bar stays at 0, not at its first step of 10.
    QTest::newRow("nothing to read") << qint64(0) << qint64(0) << qint64(0)
                                     << "Total KBytes Searched:  of  (< 1% Complete)"
                                     << "Search < 1% Complete" << 0;
}

void tst_ProgressDisplay::totalsLineFollowsTheBytes() {
    QFETCH(qint64, bytesSearched);
    QFETCH(qint64, fileBytesRead);
    QFETCH(qint64, totalBytes);
    QFETCH(QString, totals);
    QFETCH(QString, caption);
    QFETCH(int, barTwips);

    Searching(1, bytesSearched, totalBytes);
    counters_.fileBytesRead = fileBytesRead;
    // The clock has to leave the 0 set in init. A sample at 0 still shows "Less than 1% Complete",
    // as searchStartsAtTheFirstFile expects.
    second_ = 7;
    display_->Sample(counters_.snapshot());
    QCOMPARE(Text("lblTotalComplete"), totals);
    QCOMPARE(form_->windowTitle(), caption);
    QCOMPARE(form_->FilledWidth(), barTwips);
}

void tst_ProgressDisplay::displayChangesOncePerClockSecond() {
    Searching(1, 900, 2000);
    second_ = 5;
    display_->Sample(counters_.snapshot());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Search 45% Complete"));
    QVERIFY(Visible("imgFound"));

    // Later in the same second: the counters show, the percentage and picture wait.
    Searching(2, 1500, 2000);
    counters_.totalFound = 1234;
    display_->Sample(counters_.snapshot());
    display_->Sample(counters_.snapshot());
    QCOMPARE(Text("ReadingEntry"), QStringLiteral("Reading File: 2 of 4"));
    QCOMPARE(Text("lblTotalFound"), QStringLiteral("Total Found: 1,234"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("Search 45% Complete"));
    QCOMPARE(Text("lblTotalComplete"), QStringLiteral("Total KBytes Searched: 1 of 2 (45% Complete)"));
    QCOMPARE(form_->FilledWidth(), 3218);
    QVERIFY(Visible("imgFound"));

    // A new second lets the waiting values through: 1500 of 2000 is 75%, 1.5 KBytes round to 2,
    // and 0.75 * 7150 = 5362.5 gives a bar of 5363. The picture swaps along with them.
    second_ = 6;
    display_->Sample(counters_.snapshot());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Search 75% Complete"));
    QCOMPARE(Text("lblTotalComplete"), QStringLiteral("Total KBytes Searched: 2 of 2 (75% Complete)"));
    QCOMPARE(form_->FilledWidth(), 5363);
    QVERIFY(Visible("imgSearching"));
    QVERIFY(!Visible("imgFound"));

    // Only the clock moves here, so the picture swaps even when the counters stand still.
    second_ = 7;
    display_->Sample(counters_.snapshot());
    QVERIFY(Visible("imgFound"));
    QVERIFY(!Visible("imgSearching"));
}

// The same display serves both forms, since it carries the picture state and the last shown second
// from one run to the next. The first run leaves imgFound up at second 30.
void tst_ProgressDisplay::picturesAlternateAcrossRuns() {
    Searching(1, 100, 2000);
    second_ = 30;
    display_->Sample(counters_.snapshot());
    QVERIFY(Visible("imgFound"));

    // The next run's window starts from its design picture; the swap goes on from the
    // state the last run left, and the same second still counts as already shown.
    form_ = std::make_unique<StatusForm>();
    display_->Begin(form_.get(), QStringLiteral("/data/"));
    form_->Load();
    counters_.reset();
    Searching(1, 100, 2000);
    display_->Sample(counters_.snapshot());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Less than 1% Complete"));
    QVERIFY(Visible("imgSearching"));
    // The swap goes from the imgFound of the last run to imgSearching, which the new form already
    // shows, so the picture seems to stay for one second. The caption catches up to 100 of 2000,
    // or 5%.
    second_ = 31;
    display_->Sample(counters_.snapshot());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Search 5% Complete"));
    QVERIFY(Visible("imgSearching"));
    QVERIFY(!Visible("imgFound"));
    second_ = 32;
    display_->Sample(counters_.snapshot());
    QVERIFY(Visible("imgFound"));
}

void tst_ProgressDisplay::lineProgressOnlyForLongFiles_data() {
    QTest::addColumn<qint64>("lineCount");
    QTest::addColumn<qint64>("lineNumber");
    QTest::addColumn<QByteArray>("term");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("lineText");
    QTest::addColumn<int>("lineTwips");

    // The limit lies just above 10,000 lines: this file shows no line bar, while the 10,001 lines
    // of the rows below do.
    QTest::newRow("10,000 lines") << qint64(10000) << qint64(7000) << QByteArray("NEEDLE") << false << QString() << 0;
    QTest::newRow("before line 5,000") << qint64(10001) << qint64(4999) << QByteArray("NEEDLE") << true << QString()
                                       << 0;
    // The width is the line's share of the full bar: 5000 / 10001 * 7150 = 3574.6, rounded to
    // 3575.
    QTest::newRow("line 5,000") << qint64(10001) << qint64(5000) << QByteArray("NEEDLE") << true
                                << "Examining Line: 5,000 of 10,001" << 3575;
    // The line shown moves in steps of 5,000, so 9,999 still reads as 5,000 with the same width.
    QTest::newRow("line 9,999") << qint64(10001) << qint64(9999) << QByteArray("NEEDLE") << true
                                << "Examining Line: 5,000 of 10,001" << 3575;
    QTest::newRow("line 10,000") << qint64(10001) << qint64(10000) << QByteArray("NEEDLE") << true
                                 << "Examining Line: 10,000 of 10,001" << 7149;
    QTest::newRow("term not known yet") << qint64(10001) << qint64(5000) << QByteArray() << true
                                        << "Examining Line: 5,000 of 10,001" << 3575;
}

void tst_ProgressDisplay::lineProgressOnlyForLongFiles() {
    QFETCH(qint64, lineCount);
    QFETCH(qint64, lineNumber);
    QFETCH(QByteArray, term);
    QFETCH(bool, shown);
    QFETCH(QString, lineText);
    QFETCH(int, lineTwips);

    // The clock stays at 0 throughout, so the line bar has to appear, and later disappear, without
    // waiting for a new second.
    Searching(1, 0, 2000);
    counters_.lineCount = lineCount;
    counters_.lineNumber = lineNumber;
    counters_.setFoundTerm(term.toStdString());
    display_->Sample(counters_.snapshot());
    for (const char* control : {"lblLineNbrText", "lblLineNbr", "lblUnfilledLineNbr"})
        QVERIFY2(Visible(control) == shown, control);
    QCOMPARE(Visible("lblFoundText"), shown && !term.isEmpty());
    // A hidden line bar has no text or width to compare, and nothing to hide again.
    if (!shown) return;
    if (!term.isEmpty()) QCOMPARE(Text("lblFoundText"), QStringLiteral("Found: \"NEEDLE\""));
    QCOMPARE(Text("lblLineNbrText"), lineText);
    QCOMPARE(form_->LineNbrWidth(), lineTwips);

    // The next file hides the line bar again.
    counters_.lineCount = 0;
    counters_.lineNumber = 0;
    display_->Sample(counters_.snapshot());
    QVERIFY(!Visible("lblLineNbr"));
    QVERIFY(!Visible("lblFoundText"));
}

void tst_ProgressDisplay::everyPaintedStateIsOneSnapshot() {
    // A walk through five folders of three files each, sampled at every folder and
    // file, the clock a second on at the middle file of each: what changes at once and
    // what once a second meet in both orders. Twice the user closes the window, which
    // the next change brings back: it must come back whole.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Installed once the form is on screen, so the record covers the walk and not the opening of
    // the window.
    PaintWatch watch(form_.get());
    engine::ProgressCounters::Snapshot snapshot;
    snapshot.phase = Phase::Searching;
    snapshot.totalFiles = 15;
    snapshot.totalBytes = 15000;
    for (int folder = 0; folder < 5; ++folder) {
        const std::string name = "d" + std::to_string(folder);
        // The empty file name goes with the folder change, so the last file of the previous folder
        // must not be painted beside the new folder.
        snapshot.place = {"/data/" + name + "/", {}};
        display_->Sample(snapshot);
        for (int file = 0; file < 3; ++file) {
            // Closed in folders 1 and 3, before a sample in which the clock has not moved: the
            // window has to come back with the new file name but with the percentage, bar and
            // caption it last showed.
            if (file == 0 && folder % 2 == 1) form_->close();
            if (file == 1) ++second_;
            snapshot.place.file = name + "-" + std::to_string(file) + ".txt";
            ++snapshot.filesRead;
            // Shrinking steps make the percentage grow unevenly. When the clock first moves, 2000
            // of 15000 bytes are read, shown as 13%; in the next folder it is 4860, shown as 32%.
            snapshot.bytesSearched += 1000 - 70 * folder;
            display_->Sample(snapshot);
        }
    }
    // At least one paint for each of the 15 file samples. Nothing here runs the event loop, so
    // these paints happened during the calls in the walk.
    QVERIFY(watch.painted.size() >= 15);
    for (const Painted& p : watch.painted) {
        const QString state = p.folder + QLatin1Char('|') + p.file + QLatin1Char('|') + p.complete + QLatin1Char('|') +
                              p.caption + QLatin1Char('|') + QString::number(p.barTwips);
        // The file shown belongs to the folder shown.
        const QString name = p.file.mid(QStringLiteral(" Name: ").size());
        // File "d3-1.txt" must stand beside a folder ending in "d3/". An empty name, as just after
        // a folder change, has nothing to match.
        if (!name.isEmpty()) QVERIFY2(p.folder.endsWith(name.left(2) + QLatin1Char('/')), qPrintable(state));
        // The bar, the totals line and the caption show one percentage.
        const int percent = PercentIn(p.complete);
        if (percent < 0) continue; // "Initializing Search ..."
        QVERIFY2(PercentIn(p.caption) == percent, qPrintable(state));
        // The same rule as in the totals rows: 0 stands for "Less than 1%" with its fixed width of
        // 10, and 13% gives 929.5, rounded to 930.
        const int bar = percent == 0 ? 10 : int(std::lround(percent / 100.0 * 7150));
        QVERIFY2(p.barTwips == bar, qPrintable(state));
    }
}

QTEST_MAIN(tst_ProgressDisplay)
#include "tst_ProgressDisplay.moc"
