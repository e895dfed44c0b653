// Whole searches from the window side: the checks before a run, the progress window,
// the cancel questions and every way a run ends, with the real engine on real files.

#include "SearchTestSupport.h"
#include "app/Globals.h"
#include "app/LastSearch.h"
#include "app/ResultsInView.h"
#include "app/TermSummaryFile.h"
#include "engine/OutputFile.h"
#include "engine/ProgressCounters.h"
#include "ui/search/StatusForm.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <ctime>

namespace {

using Phase = engine::ProgressCounters::Phase;
using Button = QMessageBox::StandardButton;

// Whether the window manager stacks `upper` above `lower`, as it lists its windows from
// the bottom up on the root window.
bool StackedAbove(const QWidget& upper, const QWidget& lower) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished()) return false;
    const QString listed = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype upperAt = listed.indexOf(QStringLiteral("0x%1").arg(upper.winId(), 0, 16));
    const qsizetype lowerAt = listed.indexOf(QStringLiteral("0x%1").arg(lower.winId(), 0, 16));
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

const QString kCancelQuestion = QStringLiteral("This will cancel all progress.  Are you sure?");
const QString kViewQuestion = QStringLiteral("Terms were found.  View/Edit results now?");
// Long enough that a search is still reading it when the test acts.
constexpr qint64 kLongFile = qint64(8) << 30;

// Waits for a state that lasts once reached, handling events meanwhile.
template <typename Done>
bool WaitFor(Done done) {
    return QTest::qWaitFor(done, kRunTimeout);
}

// Holds the search's thread where the results reach one folder, until the test lets it go on.
class FolderGate {
public:
    explicit FolderGate(QString folder) : folder_(QFile::encodeName(folder).toStdString()) {}
    ~FolderGate() { Open(); }

    std::function<void(const std::string&)> Hook() {
        return [this](const std::string& folder) {
            if (folder != folder_) return;
            reached_.release();
            open_.acquire();
        };
    }
    // Waits, handling events, until the search is held there.
    bool Reached() {
        return QTest::qWaitFor([this] { return reached_.tryAcquire(); }, kRunTimeout);
    }
    void Open() { open_.release(); }

private:
    std::string folder_;
    QSemaphore reached_;
    QSemaphore open_;
};

// Keeps back the next queued call into an object: what the search's thread sends the
// window is then on its way and never arrives.
class HeldCall : public QObject {
public:
    bool caught = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MetaCall || caught) return false;
        caught = true;
        return true;
    }
};

// A box as QCOMPARE prints it: title, text and icon.
QStringList Box(const QString& title, const QString& text, QMessageBox::Icon icon) {
    return {title, text, QString::number(icon)};
}

QStringList Shown(const SeenBox& box) {
    return Box(box.title, box.text, box.icon);
}

QByteArray EntryOf(const QString& path, const QByteArray& term) {
    return " \r\n" + QFile::encodeName(path) + "\r\n  Found: \"" + term + "\"\r\n";
}

} // namespace

class tst_SearchRun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void endOfRun_data();
    void endOfRun();
    void wholeWordsTickCountsOnlyWholeWords_data();
    void wholeWordsTickCountsOnlyWholeWords();
    void patternsTickMatchesTheTermsAsPatterns_data();
    void patternsTickMatchesTheTermsAsPatterns();
    void refusedPatternIsShownAndNothingIsSearched();
    void cancelAnsweredNoThenYes_data();
    void cancelAnsweredNoThenYes();
    void escOnTheProgressWindowAsksToCancel();
    void cancelQuestionKeys_data();
    void cancelQuestionKeys();
    void confirmedCancelWithoutResultsFile();
    void closeBoxKeepsTheSearchGoing();
    void closingTheMainWindowStopsTheSearch_data();
    void closingTheMainWindowStopsTheSearch();
    void cancelPendingAtAFolderAborts();
    void cancelDuringTheCountEndsSilently();
    void resultsNeverOverwriteTheUsersFile_data();
    void resultsNeverOverwriteTheUsersFile();
    void resultsThatCannotBeWrittenAreReported_data();
    void resultsThatCannotBeWrittenAreReported();
    void resultsFileHeldByAnotherSearchIsRefused();
    void whatWasNotReadIsKeptBesideTheResults();
    void resultsAndReportsBelongToOneSearch_data();
    void resultsAndReportsBelongToOneSearch();
    void termSummaryKeepsStepWithTheResults_data();
    void termSummaryKeepsStepWithTheResults();
    void lastSearchReportsAreNotSearched();
    void writeFailureKeepsWholeRecordsAndCountsOfThem_data();
    void writeFailureKeepsWholeRecordsAndCountsOfThem();

private:
    // Starts the search and waits until it has ended, once; false when it did not.
    [[nodiscard]] bool RunToEnd();
    // Starts the search and waits until it reads the files, with the progress window up.
    QPushButton* StartAndWaitUntilSearching();
    // A run whose engine calls `hooks`, in place of the plain one.
    void WithEngineHooks(const engine::SearchOptions::Hooks& hooks);

    std::unique_ptr<SearchSandbox> sandbox_;
    std::unique_ptr<FakeMainWindow> main_;
    std::unique_ptr<SearchRun> run_;
    std::unique_ptr<QSignalSpy> finished_;
};

void tst_SearchRun::init() {
    sandbox_ = std::make_unique<SearchSandbox>();
    main_ = std::make_unique<FakeMainWindow>();
    main_->folder = {sandbox_->Tree(), QStringLiteral("*.*")};
    main_->input.termsText = QStringLiteral("needle");
    run_ = std::make_unique<SearchRun>(main_->Host());
    finished_ = std::make_unique<QSignalSpy>(run_.get(), &SearchRun::finished);
}

void tst_SearchRun::cleanup() {
    finished_.reset();
    run_.reset();
    main_.reset();
    sandbox_.reset();
}

bool tst_SearchRun::RunToEnd() {
    run_->Search();
    return WaitFor([this] { return finished_->count() > 0; }) && finished_->count() == 1;
}

void tst_SearchRun::WithEngineHooks(const engine::SearchOptions::Hooks& hooks) {
    finished_.reset();
    SearchHost host = main_->Host();
    host.engineHooks = hooks;
    run_ = std::make_unique<SearchRun>(host);
    finished_ = std::make_unique<QSignalSpy>(run_.get(), &SearchRun::finished);
}

QPushButton* tst_SearchRun::StartAndWaitUntilSearching() {
    run_->Search();
    // Searching as the window shows it: the totals are known and a file is read. (The
    // search reads files while the totals are still counted, but a cancel then ends the
    // run as one during the count.)
    const auto searching = [this] {
        return run_->Progress().phase == Phase::Searching && run_->Progress().filesRead > 0;
    };
    if (!WaitFor(searching) || run_->Form() == nullptr) return nullptr;
    // The main window is hidden for as long as the search runs.
    if (!WaitFor([this] { return run_->Form()->isVisible(); }) || main_->window.isVisible()) return nullptr;
    return run_->Form()->findChild<QPushButton*>(QStringLiteral("btnCancel"));
}

void tst_SearchRun::endOfRun_data() {
    QTest::addColumn<QStringList>("files"); // name, then content, for each file
    QTest::addColumn<QString>("terms");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("title"); // of the box the run ends with; none when empty
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("resultsReplaced");
    QTest::addColumn<int>("views");

    const QString summary = QStringLiteral("No search terms were found.\n\nFiles Searched: %1\nBytes Searched: %2");
    const int information = QMessageBox::Information;
    const int critical = QMessageBox::Critical;
    QTest::newRow("found") << QStringList{"a.txt", "a needle here\r\n"} << "needle" << false << "*.*" << QString()
                           << QString() << 0 << true << 1;
    QTest::newRow("nothing found") << QStringList{"a.txt", QString(1000, QLatin1Char('a')), "b.txt",
                                                  QString(234, QLatin1Char('b'))}
                                   << "needle" << false << "*.*"
                                   << "No Terms Found" << summary.arg("2", "1,234") << information << true << 0;
    QTest::newRow("nothing found in empty files")
        << QStringList{"a.txt", ""} << "needle" << false << "*.*"
        << "No Terms Found" << summary.arg("1", "") << information << true << 0;
    QTest::newRow("terms of spaces are not empty")
        << QStringList{"a.txt", "x"} << "   \n"
        << false << "*.*"
        << "No Terms Found" << summary.arg("1", "1") << information << true << 0;
    QTest::newRow("subfolders count every file")
        << QStringList{"a.txt", "0123456789", "sub/b.log", "12345"} << "needle" << true << "*.txt"
        << "No Terms Found" << summary.arg("2", "15") << information << true << 0;
    QTest::newRow("no terms") << QStringList{"a.txt", "needle"} << "" << false << "*.*"
                              << "No Search Terms Found"
                              << "No Search Terms Found" << critical << false << 0;
    QTest::newRow("no files") << QStringList{} << "needle" << false << "*.*"
                              << "No files found"
                              << "No files found" << critical << false << 0;
    QTest::newRow("no file matches the mask") << QStringList{"a.txt", "needle"} << "needle" << false << "*.log"
                                              << "No files found"
                                              << "No files found" << critical << false << 0;
}

void tst_SearchRun::endOfRun() {
    QFETCH(QStringList, files);
    QFETCH(QString, terms);
    QFETCH(bool, subFolders);
    QFETCH(QString, mask);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(bool, resultsReplaced);
    QFETCH(int, views);

    for (qsizetype i = 0; i + 1 < files.size(); i += 2) sandbox_->Write(files[i], files[i + 1].toUtf8());
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("found.txt")), "old results\r\n");
    main_->input.termsText = terms;
    main_->input.searchSubFolders = subFolders;
    main_->folder.mask = mask;
    MessageBoxScript script({Button::Ok});
    QVERIFY(RunToEnd());

    if (title.isEmpty()) {
        QVERIFY(script.Seen().isEmpty());
    } else {
        QCOMPARE(script.Seen().size(), 1);
        // Only the summary has a title; the two refusals show an empty one.
        QCOMPARE(Shown(script.Seen()[0]),
                 Box(icon == QMessageBox::Critical ? QString() : title, text, QMessageBox::Icon(icon)));
    }
    QCOMPARE(main_->views, views);
    if (views > 0) QVERIFY(main_->visibleAtView);
    // Shown again at the end, unless the viewer stands in for it.
    QCOMPARE(main_->window.isVisible(), views == 0);
    QCOMPARE(run_->Form(), nullptr);
    QCOMPARE(main_->refreshes, terms.isEmpty() ? 0 : 1);
    const QByteArray results = ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt")));
    if (!resultsReplaced)
        QCOMPARE(results, QByteArray("old results\r\n"));
    else if (views > 0)
        QCOMPARE(results, EntryOf(sandbox_->Tree(QStringLiteral("a.txt")), "NEEDLE"));
    else
        QCOMPARE(results, QByteArray());
}

void tst_SearchRun::wholeWordsTickCountsOnlyWholeWords_data() {
    QTest::addColumn<bool>("wholeWord");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void tst_SearchRun::wholeWordsTickCountsOnlyWholeWords() {
    QFETCH(bool, wholeWord);
    sandbox_->Write(QStringLiteral("a.txt"), "needles\r\n");
    sandbox_->Write(QStringLiteral("b.txt"), "a needle\r\n");
    main_->input.wholeWord = wholeWord;
    QVERIFY(RunToEnd());
    const QByteArray b = EntryOf(sandbox_->Tree(QStringLiteral("b.txt")), "NEEDLE");
    QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt"))),
             wholeWord ? b : EntryOf(sandbox_->Tree(QStringLiteral("a.txt")), "NEEDLE") + b);
}

void tst_SearchRun::patternsTickMatchesTheTermsAsPatterns_data() {
    QTest::addColumn<bool>("patterns");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void tst_SearchRun::patternsTickMatchesTheTermsAsPatterns() {
    QFETCH(bool, patterns);
    sandbox_->Write(QStringLiteral("a.txt"), "id_42\r\n");
    sandbox_->Write(QStringLiteral("b.txt"), "id_\\d+ as written\r\n");
    main_->input.termsText = QStringLiteral("id_\\d+");
    main_->input.patterns = patterns;
    QVERIFY(RunToEnd());
    // A pattern is named as typed; a literal term caseless, upper-cased.
    QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt"))),
             patterns ? EntryOf(sandbox_->Tree(QStringLiteral("a.txt")), "id_\\d+")
                      : EntryOf(sandbox_->Tree(QStringLiteral("b.txt")), "ID_\\D+"));
}

void tst_SearchRun::refusedPatternIsShownAndNothingIsSearched() {
    sandbox_->Write(QStringLiteral("a.txt"), "ok\r\n");
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("found.txt")), "old results\r\n");
    main_->input.termsText = QStringLiteral("ok\n\n(a");
    main_->input.patterns = true;
    MessageBoxScript script({Button::Ok});
    QVERIFY(RunToEnd());
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(Shown(script.Seen()[0]),
             Box(QStringLiteral("Search Failed"),
                 QStringLiteral("The search stopped: terms line 3: `(a` \u2014 missing close parenthesis"),
                 QMessageBox::Critical));
    QCOMPARE(main_->input.termsText, QStringLiteral("ok\n\n(a"));
    QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt"))), QByteArray("old results\r\n"));
    QCOMPARE(main_->views, 0);
}

void tst_SearchRun::cancelAnsweredNoThenYes_data() {
    QTest::addColumn<bool>("withHits");
    QTest::addColumn<bool>("viewResults");
    // Many folders of small files without a hit ahead of the large file, subfolders and
    // found text on: the walk runs far ahead of the file being written.
    QTest::addColumn<bool>("manyFolders");

    QTest::newRow("hits, view them") << true << true << false;
    QTest::newRow("hits, do not view them") << true << false << false;
    QTest::newRow("no hits") << false << false << false;
    QTest::newRow("many folders of small files, no hits") << false << false << true;
}

void tst_SearchRun::cancelAnsweredNoThenYes() {
    QFETCH(bool, withHits);
    QFETCH(bool, viewResults);
    QFETCH(bool, manyFolders);

    if (manyFolders) {
        sandbox_->MakeFolders(300, 100);
        main_->input.searchSubFolders = true;
        main_->input.showFoundText = true;
    }
    sandbox_->Write(QStringLiteral("a.txt"), withHits ? "needle" : "haystack");
    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    MessageBoxScript script;
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    if (withHits) QVERIFY(WaitFor([this] { return run_->Progress().totalFound > 0; }));

    QVERIFY(cancel->isVisible());
    script.Queue(Button::No);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Hidden at once, before any question.
    QVERIFY(!cancel->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(script.Seen().size(), 1, kRunTimeout);
    QCOMPARE(Shown(script.Seen()[0]), Box(QStringLiteral("Cancel"), kCancelQuestion, QMessageBox::Question));
    QCOMPARE(script.Seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);

    // No: the search goes on and the button comes back.
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), kRunTimeout);
    QVERIFY(run_->IsRunning());
    QCOMPARE(finished_->count(), 0);

    script.Queue(Button::Yes);
    if (withHits) script.Queue(viewResults ? Button::Yes : Button::No);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);

    QCOMPARE(script.Seen().size(), withHits ? 3 : 2);
    QCOMPARE(Shown(script.Seen()[1]), Box(QStringLiteral("Cancel"), kCancelQuestion, QMessageBox::Question));
    if (withHits)
        QCOMPARE(Shown(script.Seen()[2]), Box(QStringLiteral("View Results"), kViewQuestion, QMessageBox::Question));
    QCOMPARE(main_->views, viewResults ? 1 : 0);
    QCOMPARE(run_->Form(), nullptr);
    // Also after the viewer opened: the main window stays on screen, behind the viewer
    // the user asked for (hidden and shown again at once, a window manager could leave
    // it off the screen; shown last, put it in front).
    QVERIFY(main_->window.isVisible());
    if (viewResults && QGuiApplication::platformName() == QLatin1String("xcb"))
        QTRY_VERIFY_WITH_TIMEOUT(StackedAbove(main_->viewer, main_->window), kRunTimeout);
    const QByteArray results = ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt")));
    QCOMPARE(results, withHits ? EntryOf(sandbox_->Tree(QStringLiteral("a.txt")), "NEEDLE") : QByteArray());
}

void tst_SearchRun::escOnTheProgressWindowAsksToCancel() {
    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    MessageBoxScript script;
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    QTest::keyClick(run_->Form(), Qt::Key_Escape);
    QVERIFY(!cancel->isVisible());
    script.Queue(Button::Yes);
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);
    // The results file is there and empty: nothing more is said.
    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(Shown(script.Seen()[0]), Box(QStringLiteral("Cancel"), kCancelQuestion, QMessageBox::Question));
    QVERIFY(main_->window.isVisible());
    QCOMPARE(main_->views, 0);
    QVERIFY(QFileInfo::exists(sandbox_->DataPath(QStringLiteral("found.txt"))));
}

// The cancel question by the keyboard alone: it opens on Yes, Tab goes on to No, Enter
// presses the focused button and Esc answers No, so the search goes on.
void tst_SearchRun::cancelQuestionKeys_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focusedAfter"); // the button with the focus before the last key
    QTest::addColumn<bool>("stops");
    QTest::newRow("Enter") << QList<int>{Qt::Key_Return} << "&Yes" << true;
    QTest::newRow("Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "&No" << false;
    QTest::newRow("Tab, Tab, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << "&Yes" << true;
    QTest::newRow("Esc") << QList<int>{Qt::Key_Escape} << "&Yes" << false;
}

void tst_SearchRun::cancelQuestionKeys() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, focusedAfter);
    QFETCH(bool, stops);
    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    // The question runs its own event loop: the keys are pressed from inside it.
    QString focusedBeforeLast;
    bool answered = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QWidget* focused = QApplication::focusWidget();
        if (box == nullptr || !box->isVisible() || focused == nullptr || !box->isAncestorOf(focused)) return;
        poll.stop();
        for (int i = 0; i < keys.size(); ++i) {
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget()))
                focusedBeforeLast = button->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[i]));
        }
        answered = true;
    });
    poll.start(20);
    QTest::keyClick(run_->Form(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(answered, kRunTimeout);
    QCOMPARE(focusedBeforeLast, focusedAfter);
    if (stops) {
        QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(cancel->isVisible(), kRunTimeout);
    QVERIFY(run_->IsRunning());
    MessageBoxScript script({Button::Yes});
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);
}

void tst_SearchRun::confirmedCancelWithoutResultsFile() {
    globals.gblDataPath = sandbox_->Path(QStringLiteral("missing/"));
    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    MessageBoxScript script({Button::Yes, Button::Ok, Button::Ok});
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);

    QCOMPARE(script.Seen().size(), 3);
    QCOMPARE(script.Seen()[1].title, QStringLiteral("Results Not Saved"));
    QCOMPARE(script.Seen()[1].icon, QMessageBox::Warning);
    QCOMPARE(Shown(script.Seen()[2]), Box(QStringLiteral("No Terms Found"),
                                          QStringLiteral("No search terms were found."), QMessageBox::Information));
    QVERIFY(main_->window.isVisible());
}

void tst_SearchRun::closeBoxKeepsTheSearchGoing() {
    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    MessageBoxScript script;
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    StatusForm* form = run_->Form();
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QVERIFY(run_->IsRunning());
    // The window comes back with the next change the search shows.
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), kRunTimeout);
    QVERIFY(run_->IsRunning());
    QVERIFY(script.Seen().isEmpty());
    QVERIFY(!main_->window.isVisible());

    script.Queue(Button::Yes);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);
    QCOMPARE(script.Seen().size(), 1);
}

void tst_SearchRun::closingTheMainWindowStopsTheSearch_data() {
    QTest::addColumn<bool>("cancelClicked");

    QTest::newRow("while it reads") << false;
    QTest::newRow("while its cancel question is on the way") << true;
}

void tst_SearchRun::closingTheMainWindowStopsTheSearch() {
    QFETCH(bool, cancelClicked);

    sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    MessageBoxScript script;
    QPushButton* cancel = StartAndWaitUntilSearching();
    QVERIFY(cancel != nullptr);
    HeldCall question;
    if (cancelClicked) {
        // The search reaches its cancel point and waits there for an answer to a
        // question that has not reached the window yet.
        run_->installEventFilter(&question);
        cancel->click();
        QVERIFY(WaitFor([&question] { return question.caught; }));
    }
    QPointer<StatusForm> form = run_->Form();
    // Returns (no wait on a question nobody can answer) and asks nothing.
    run_.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(script.Seen().isEmpty());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(form.isNull());
}

void tst_SearchRun::cancelPendingAtAFolderAborts() {
    // Empty folders: the walk goes from folder to folder with nothing to scan. The search
    // is held at the first until the totals are known and the click is made: still
    // pending as the walk reaches the next one, it ends the walk there.
    sandbox_->MakeEmptyFolders(3);
    sandbox_->Write(QStringLiteral("z.txt"), "needle");
    main_->input.searchSubFolders = true;
    FolderGate gate(sandbox_->Tree(QStringLiteral("d00000/")));
    engine::SearchOptions::Hooks hooks;
    hooks.folderReached = gate.Hook();
    WithEngineHooks(hooks);
    MessageBoxScript script({Button::Ok});
    run_->Search();
    QVERIFY(gate.Reached());
    QVERIFY(WaitFor([this] { return run_->Progress().phase == Phase::Searching; }));
    QTest::mouseClick(run_->Form()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);

    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(Shown(script.Seen()[0]),
             Box(QStringLiteral("Process Aborted"), QStringLiteral("Search process aborted"), QMessageBox::Warning));
    QCOMPARE(main_->refreshes, 2);
    QVERIFY(main_->window.isVisible());
    QCOMPARE(main_->views, 0);
}

void tst_SearchRun::cancelDuringTheCountEndsSilently() {
    // The first folder holds a file, so the count has found one when the click stops it;
    // the count is held at the next folder until the click is made.
    sandbox_->MakeEmptyFolders(3);
    sandbox_->Write(QStringLiteral("0/a.txt"), "needle");
    main_->input.searchSubFolders = true;
    FolderGate gate(sandbox_->Tree(QStringLiteral("d00000/")));
    engine::SearchOptions::Hooks hooks;
    hooks.folderListed = gate.Hook();
    WithEngineHooks(hooks);
    MessageBoxScript script({Button::Ok});
    run_->Search();
    QVERIFY(gate.Reached());
    QCOMPARE(run_->Progress().totalFiles.load(), 1);
    QCOMPARE(run_->Progress().phase.load(), Phase::Counting);
    QTest::mouseClick(run_->Form()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
    gate.Open();
    QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);

    QVERIFY(script.Seen().isEmpty());
    QVERIFY(main_->window.isVisible());
    QCOMPARE(main_->views, 0);
    QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt"))), QByteArray());
}

void tst_SearchRun::resultsNeverOverwriteTheUsersFile_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("pointedBack");

    QTest::newRow("a search that writes results") << "*.*" << true;
    QTest::newRow("a search without files") << "*.log" << false;
}

void tst_SearchRun::resultsNeverOverwriteTheUsersFile() {
    QFETCH(QString, mask);
    QFETCH(bool, pointedBack);

    const QString mine = sandbox_->Path(QStringLiteral("mine.txt"));
    sandbox_->Write(mine, "my own results\r\n");
    ViewResults(mine);
    sandbox_->Write(QStringLiteral("a.txt"), "needle");
    main_->folder.mask = mask;
    MessageBoxScript script({Button::Ok});
    QVERIFY(RunToEnd());

    QCOMPARE(ReadBytes(mine), QByteArray("my own results\r\n"));
    QCOMPARE(ResultsInView(), pointedBack ? sandbox_->DataPath(QStringLiteral("found.txt")) : mine);
    if (pointedBack) {
        QCOMPARE(main_->views, 1);
        QCOMPARE(ReadBytes(ResultsInView()), EntryOf(sandbox_->Tree(QStringLiteral("a.txt")), "NEEDLE"));
    }
}

void tst_SearchRun::resultsThatCannotBeWrittenAreReported_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("lastTitle");

    QTest::newRow("found") << "needle" << QString();
    QTest::newRow("nothing found") << "haystack"
                                   << "No Terms Found";
}

void tst_SearchRun::resultsThatCannotBeWrittenAreReported() {
    QFETCH(QString, content);
    QFETCH(QString, lastTitle);

    globals.gblDataPath = sandbox_->Path(QStringLiteral("missing/"));
    sandbox_->Write(QStringLiteral("a.txt"), content.toUtf8());
    MessageBoxScript script({Button::Ok, Button::Ok});
    QVERIFY(RunToEnd());

    QVERIFY(!script.Seen().isEmpty());
    const SeenBox& warning = script.Seen()[0];
    QCOMPARE(warning.title, QStringLiteral("Results Not Saved"));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.contains(sandbox_->Path(QStringLiteral("missing/found.txt"))), qPrintable(warning.text));
    QVERIFY2(warning.text.contains(QStringLiteral("No such file or directory")), qPrintable(warning.text));
    // Nothing reached the file, so no viewer opens on it.
    QCOMPARE(main_->views, 0);
    QCOMPARE(script.Seen().size(), lastTitle.isEmpty() ? 1 : 2);
    if (!lastTitle.isEmpty()) QCOMPARE(script.Seen()[1].title, lastTitle);
    QVERIFY(main_->window.isVisible());
}

void tst_SearchRun::resultsFileHeldByAnotherSearchIsRefused() {
    const QString found = sandbox_->DataPath(QStringLiteral("found.txt"));
    sandbox_->Write(found, "the other search's results\r\n");
    sandbox_->Write(QStringLiteral("a.txt"), "needle");
    // What a second instance of the program holds while its search runs.
    engine::OutputFile other;
    QVERIFY(other.open(QFile::encodeName(found).toStdString()));
    MessageBoxScript script({Button::Ok});
    run_->Search();
    QCOMPARE(finished_->count(), 1);

    QCOMPARE(script.Seen().size(), 1);
    QCOMPARE(script.Seen()[0].title, QStringLiteral("Results File In Use"));
    QCOMPARE(script.Seen()[0].icon, QMessageBox::Critical);
    QVERIFY2(script.Seen()[0].text.contains(found), qPrintable(script.Seen()[0].text));
    QCOMPARE(run_->Form(), nullptr);
    QCOMPARE(main_->views, 0);
    QCOMPARE(ReadBytes(found), QByteArray("the other search's results\r\n"));
    QVERIFY(main_->window.isVisible());
}

void tst_SearchRun::termSummaryKeepsStepWithTheResults_data() {
    QTest::addColumn<QString>("terms");
    QTest::addColumn<bool>("showFoundText");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QByteArray>("summary"); // what the data folder holds after the run; null: nothing

    const QByteArray old = "term\tfiles\nold\t1\n";
    QTest::newRow("found") << "needle\nmissing\nNEEDLE" << false << "*.*"
                           << QByteArray("term\tfiles\nneedle\t1\nmissing\t0\nNEEDLE\t1\n");
    QTest::newRow("found text") << "needle\nmissing" << true << "*.*"
                                << QByteArray("term\tfiles\tlines\nneedle\t1\t2\nmissing\t0\t0\n");
    QTest::newRow("nothing found") << "missing" << false << "*.*" << QByteArray("term\tfiles\nmissing\t0\n");
    // The results were emptied: a summary of older ones would mislead.
    QTest::newRow("terms of spaces") << "   " << false << "*.*" << QByteArray();
    // Nothing searched, the old results stay, and their summary with them.
    QTest::newRow("no file matches the mask") << "needle" << false << "*.log" << old;
    QTest::newRow("no terms") << "" << false << "*.*" << old;
}

void tst_SearchRun::termSummaryKeepsStepWithTheResults() {
    QFETCH(QString, terms);
    QFETCH(bool, showFoundText);
    QFETCH(QString, mask);
    QFETCH(QByteArray, summary);

    sandbox_->Write(QStringLiteral("a.txt"), "a needle\nanother needle\n");
    const QString summaryFile = sandbox_->DataPath(QStringLiteral("found-terms.tsv"));
    sandbox_->Write(summaryFile, "term\tfiles\nold\t1\n");
    main_->input.termsText = terms;
    main_->input.showFoundText = showFoundText;
    main_->folder.mask = mask;
    MessageBoxScript script({Button::Ok, Button::Ok});
    QVERIFY(RunToEnd());
    QCOMPARE(QFileInfo::exists(summaryFile), !summary.isNull());
    if (!summary.isNull()) QCOMPARE(ReadBytes(summaryFile), summary);
}

void tst_SearchRun::resultsAndReportsBelongToOneSearch_data() {
    QTest::addColumn<QString>("terms");
    QTest::addColumn<bool>("subFolders");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("how"); // "", "empty tree", "cancel during the count", "closed", "summary blocked"
    QTest::addColumn<bool>("replaced");

    QTest::newRow("found") << "needle" << false << "*.*"
                           << "" << true;
    QTest::newRow("nothing found") << "missing" << true << "*.*"
                                   << "" << true;
    QTest::newRow("no files") << "needle" << false << "*.log"
                              << "" << false;
    QTest::newRow("no files with subfolders") << "needle" << true << "*.*"
                                              << "empty tree" << false;
    QTest::newRow("no terms") << "" << false << "*.*"
                              << "" << false;
    QTest::newRow("cancel during the count") << "needle" << true << "*.*"
                                             << "cancel during the count" << true;
    // What the program does on SIGTERM: the main window closes while the search runs.
    QTest::newRow("closed mid-search") << "needle" << false << "*.*"
                                       << "closed" << true;
    // A summary that can be neither replaced nor removed is never shown with the new results.
    QTest::newRow("summary cannot be written") << "needle" << false << "*.*"
                                               << "summary blocked" << true;
}

void tst_SearchRun::resultsAndReportsBelongToOneSearch() {
    QFETCH(QString, terms);
    QFETCH(bool, subFolders);
    QFETCH(QString, mask);
    QFETCH(QString, how);
    QFETCH(bool, replaced);

    const QString results = sandbox_->DataPath(QStringLiteral("found.txt"));
    const QString summary = sandbox_->DataPath(QStringLiteral("found-terms.tsv"));
    const QString list = sandbox_->DataPath(QStringLiteral("skipped.txt"));
    const QByteArray oldResults = " \r\n/old/a.txt\r\n";
    const QByteArray oldSummary = "term\tfiles\nneedle\t3\n";
    const QByteArray oldList = "/old/b.txt\tvanished\n";
    sandbox_->Write(results, oldResults);
    if (how == QStringLiteral("summary blocked")) {
        // A folder in its place: no rename replaces it and no remove takes it away.
        QVERIFY(QDir().mkpath(summary + QStringLiteral("/held")));
    } else {
        sandbox_->Write(summary, oldSummary);
    }
    sandbox_->Write(list, oldList);
    // The earlier search's files are as old as an earlier search's are.
    const time_t earlier = time(nullptr) - 3600;
    const utimbuf times{earlier, earlier};
    for (const QString& file : {results, summary, list})
        QCOMPARE(utime(QFile::encodeName(file).constData(), &times), 0);
    QVERIFY(QDir().mkpath(sandbox_->Tree()));
    if (how == QStringLiteral("cancel during the count")) {
        sandbox_->MakeEmptyFolders(20000);
        sandbox_->Write(QStringLiteral("0/a.txt"), "needle");
    } else if (how == QStringLiteral("closed")) {
        sandbox_->Write(QStringLiteral("a.txt"), "a needle\n");
        sandbox_->WriteSparse(QStringLiteral("big.bin"), kLongFile);
    } else if (how != QStringLiteral("empty tree")) {
        sandbox_->Write(QStringLiteral("a.txt"), "a needle\n");
    }
    main_->input.termsText = terms;
    main_->input.searchSubFolders = subFolders;
    main_->folder.mask = mask;

    MessageBoxScript script({Button::Ok, Button::Ok, Button::Ok});
    if (how == QStringLiteral("cancel during the count")) {
        run_->Search();
        QVERIFY(WaitFor([this] { return run_->Progress().totalFiles > 0; }));
        QCOMPARE(run_->Progress().phase.load(), Phase::Counting);
        QTest::mouseClick(run_->Form()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished_->count(), 1, kRunTimeout);
    } else if (how == QStringLiteral("closed")) {
        QVERIFY(StartAndWaitUntilSearching() != nullptr);
        run_.reset();
    } else {
        QVERIFY(RunToEnd());
    }

    if (!replaced) {
        QCOMPARE(ReadBytes(results), oldResults);
        QCOMPARE(ReadBytes(summary), oldSummary);
        QCOMPARE(ReadBytes(list), oldList);
        QVERIFY(BelongsToLastSearchResults(summary));
        QVERIFY(BelongsToLastSearchResults(list));
        return;
    }
    QVERIFY(ReadBytes(results) != oldResults);
    // Each report is the new search's, or gone: never the earlier one beside new results.
    for (const QString& report : {summary, list}) {
        const QFileInfo info(report);
        if (info.isFile()) {
            QVERIFY2(BelongsToLastSearchResults(report), qPrintable(report));
            QVERIFY(ReadBytes(report) != oldSummary && ReadBytes(report) != oldList);
        } else {
            QVERIFY(!BelongsToLastSearchResults(report));
        }
    }
    if (how == QStringLiteral("summary blocked")) {
        QVERIFY(!script.Seen().isEmpty());
        QCOMPARE(script.Seen().back().title, QStringLiteral("Reports Not Saved"));
        QVERIFY(!TermSummaryFile::OfLastSearch().Load().report.has_value());
    } else {
        QVERIFY(QFileInfo(summary).isFile());
        QVERIFY(QFileInfo(list).isFile());
    }
}

void tst_SearchRun::whatWasNotReadIsKeptBesideTheResults() {
    struct statfs fs {};
    if (statfs("/proc", &fs) != 0 || fs.f_type != 0x9fa0) QSKIP("no /proc here");
    const QString list = sandbox_->DataPath(QStringLiteral("skipped.txt"));
    sandbox_->Write(QStringLiteral("a.txt"), "a needle here\r\n");
    // A link into a kernel file system: left out by every search, whoever runs it.
    QVERIFY(QFile::link(QStringLiteral("/proc"), sandbox_->Tree(QStringLiteral("proc"))));
    main_->input.searchSubFolders = true;
    {
        MessageBoxScript script;
        QVERIFY(RunToEnd());
    }
    QCOMPARE(ReadBytes(list), QFile::encodeName(sandbox_->Tree(QStringLiteral("proc"))) + "/\tkernel file system\n");

    // The next search's list replaces it, even an empty one.
    QVERIFY(QFile::remove(sandbox_->Tree(QStringLiteral("proc"))));
    finished_->clear();
    {
        MessageBoxScript script;
        QVERIFY(RunToEnd());
    }
    QVERIFY(QFileInfo::exists(list));
    QCOMPARE(ReadBytes(list), QByteArray());

    // A search that found no files left the results as they were, and so their list.
    sandbox_->Write(list, "kept\tvanished\n");
    main_->input.searchSubFolders = false;
    main_->folder.mask = QStringLiteral("*.log");
    finished_->clear();
    {
        MessageBoxScript script({Button::Ok});
        QVERIFY(RunToEnd());
    }
    QCOMPARE(ReadBytes(list), QByteArray("kept\tvanished\n"));
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(sandbox_->DataPath(QString())).entryList({QStringLiteral("skipped.txt*")}, QDir::Files),
             QStringList{QStringLiteral("skipped.txt")});
}

void tst_SearchRun::lastSearchReportsAreNotSearched() {
    // The data folder inside the searched tree, with the last search's reports in it.
    sandbox_->Write(QStringLiteral("a.txt"), "a needle\n");
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("found-terms.tsv")), "term\tfiles\nneedle\t1\n");
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("skipped.txt")), "/x/needle.txt\tvanished\n");
    // The program's own files: a term summary counted terms.txt for every term.
    globals.gblIniFile = sandbox_->DataPath(QStringLiteral("trawlix.ini"));
    globals.gblFoldersFile = sandbox_->DataPath(QStringLiteral("folders.dat"));
    sandbox_->Write(globals.gblIniFile, "[General]\r\nDirectory=/x/needle/\r\n");
    sandbox_->Write(globals.gblFoldersFile, "/x/needle/\r\n");
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("terms.txt")), "needle\r\n");
    main_->folder.folder = sandbox_->DataPath(QString());
    main_->input.searchSubFolders = true;
    QFile::copy(sandbox_->Tree(QStringLiteral("a.txt")), sandbox_->DataPath(QStringLiteral("a.txt")));
    MessageBoxScript script({Button::Ok, Button::Ok});
    QVERIFY(RunToEnd());
    const QByteArray results = ReadBytes(sandbox_->DataPath(QStringLiteral("found.txt")));
    QVERIFY2(results.contains("a.txt"), results.constData());
    for (const char* own : {"found-terms.tsv", "skipped.txt", "trawlix.ini", "folders.dat", "terms.txt"})
        QVERIFY2(!results.contains(own), results.constData());
}

// What a results file holds of each term, counted from its text: the entries naming
// it (its files) and, with found text, the line records of each (every file holds both
// terms on lines of their own, so an entry with a line record counts for both).
QByteArray SummaryOfResults(const QByteArray& results, bool foundText) {
    qint64 entries = 0, alpha = 0, beta = 0;
    bool entryOpen = false;
    for (const QByteArray& line : results.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        if (text == " ") entryOpen = true;
        if (entryOpen && text.startsWith("  Line: ")) {
            ++entries;
            entryOpen = false;
        }
        if (text == "  Found: \"ALPHA\"" || (foundText && text.endsWith("alpha"))) ++alpha;
        if (text == "  Found: \"BETA\"" || (foundText && text.endsWith("beta"))) ++beta;
    }
    if (!foundText)
        return "term\tfiles\nalpha\t" + QByteArray::number(alpha) + "\nbeta\t" + QByteArray::number(beta) + "\n";
    return "term\tfiles\tlines\nalpha\t" + QByteArray::number(entries) + "\t" + QByteArray::number(alpha) + "\nbeta\t" +
           QByteArray::number(entries) + "\t" + QByteArray::number(beta) + "\n";
}

void tst_SearchRun::writeFailureKeepsWholeRecordsAndCountsOfThem_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("foundText");
    for (const bool foundText : {false, true}) {
        const char* mode = foundText ? "found text" : "found terms";
        QTest::addRow("full disk, %s", mode) << QStringLiteral("full disk") << foundText;
        QTest::addRow("ulimit -f, %s", mode) << QStringLiteral("ulimit -f") << foundText;
    }
}

// The results file stops taking writes part way (a full disk; a size limit, which the
// program meets as one): what it keeps ends with a whole line, the user is told why, and
// the term summary counts what the file keeps, not what was found.
void tst_SearchRun::writeFailureKeepsWholeRecordsAndCountsOfThem() {
    QFETCH(QString, how);
    QFETCH(bool, foundText);
    constexpr rlim_t kLimit = 30000;
    const QString results = sandbox_->DataPath(QStringLiteral("found.txt"));
    if (how == QStringLiteral("full disk")) {
        if (access("/dev/full", W_OK) != 0) QSKIP("no /dev/full here");
        // Written through as a shell's ">" writes: every write fails with ENOSPC.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), results));
    }
    for (int i = 0; i < 600; ++i)
        sandbox_->Write(QStringLiteral("%1.txt").arg(1000 + i), "alpha\nalpha\nbeta\nalpha\nbeta\n");
    main_->input.termsText = QStringLiteral("alpha\r\nbeta");
    main_->input.showFoundText = foundText;

    // The program ignores SIGXFSZ, so that a size limit fails a write as a full disk does.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    if (how == QStringLiteral("ulimit -f")) {
        const rlimit limit{kLimit, oldLimit.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    MessageBoxScript script({Button::Ok, Button::Ok, Button::Ok});
    const bool ended = RunToEnd();
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldSignal);
    QVERIFY(ended);

    QVERIFY(!script.Seen().isEmpty());
    const QString reason = how == QStringLiteral("full disk") ? QStringLiteral("No space left on device")
                                                              : QStringLiteral("File too large");
    QVERIFY2(script.Seen()[0].text.contains(reason), qPrintable(script.Seen()[0].text));
    const QByteArray kept = how == QStringLiteral("full disk") ? QByteArray() : ReadBytes(results);
    if (how == QStringLiteral("ulimit -f")) {
        QVERIFY(kept.size() > qsizetype(kLimit / 2) && kept.size() <= qsizetype(kLimit));
        // Cut back to its last whole line: a found line, or the path line of the entry
        // whose found line was lost.
        QVERIFY(kept.endsWith("\r\n"));
    }
    const TermSummaryFile::Loaded summary = TermSummaryFile::OfLastSearch().Load();
    QVERIFY2(summary.report.has_value(), qPrintable(summary.error));
    QCOMPARE(QByteArray::fromStdString(summary.report->text()), SummaryOfResults(kept, foundText));
}

QTEST_MAIN(tst_SearchRun)
#include "tst_SearchRun.moc"
