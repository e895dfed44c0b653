// Whole searches on small trees: what the results file holds, in what order, and how a
// run ends.
#include "RunAsNobody.h"
#include "TestFolder.h"

#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

struct SearchRun {
    engine::SearchResult result;
    std::string results;
};

// How a test searches, when not as the window's defaults would.
struct Ask {
    bool subfolders = false;
    bool showFoundText = false;
    bool caseSensitive = false;
    std::string mask = "*.*";
    engine::CancelGate::Confirm confirm = {};
    // Acts on the cancel gate before the run starts.
    std::function<void(engine::CancelGate&)> during = {};
    // Runs on a thread of its own beside the search, from its start to its end.
    std::function<void(const engine::ProgressCounters&, engine::CancelGate&)> watch = {};
    engine::SearchOptions::Hooks hooks = {};
};

class SearchEngineTest : public testing::Test {
protected:
    SearchRun search(const std::string& terms, const Ask& ask = {}) {
        engine::SearchOptions options;
        options.folder = folder_.path();
        options.mask = ask.mask;
        options.termsText = terms;
        options.searchSubFolders = ask.subfolders;
        options.showFoundText = ask.showFoundText;
        options.caseSensitive = ask.caseSensitive;
        options.resultsFile = resultsPath();
        options.totals = totals_;
        options.hooks = ask.hooks;
        engine::ProgressCounters progress;
        engine::CancelGate gate(ask.confirm);
        if (ask.during) ask.during(gate);
        engine::SearchEngine searchEngine(progress, gate);
        SearchRun run;
        {
            std::jthread watcher;
            if (ask.watch) watcher = std::jthread([&] { ask.watch(progress, gate); });
            run.result = searchEngine.run(options);
        }
        run.results = ReadFile(resultsPath());
        return run;
    }
    std::string resultsPath() const { return folder_.path() + ".found.txt"; }
    std::string p(const std::string& relative) const { return folder_.path() + "/" + relative; }
    void TearDown() override { std::remove(resultsPath().c_str()); }

    TestFolder folder_;
    engine::SearchOptions::Totals totals_ = engine::SearchOptions::Totals::CountFirst;
};

TEST_F(SearchEngineTest, FoundTermsGiveOneEntryPerFileAndTermUpperCased) {
    folder_.write("a.txt", "Alpha and beta\r\n");
    const SearchRun run = search("alpha\nbeta\ngamma");
    EXPECT_EQ(run.results,
              " \r\n" + p("a.txt") + "\r\n  Found: \"ALPHA\"\r\n \r\n" + p("a.txt") + "\r\n  Found: \"BETA\"\r\n");
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::Found);
    EXPECT_EQ(run.result.totalFound, 2);
}

TEST_F(SearchEngineTest, RepeatedTermsGiveRepeatedEntries) {
    folder_.write("a.txt", "hello");
    EXPECT_EQ(search("hello\nhello").result.totalFound, 2);
}

TEST_F(SearchEngineTest, FoundTextRecordsEveryTermOfAFileWhereOnlyTheThirdTermIsFound) {
    folder_.write("a.txt", "one\nxx gamma\n\nlast gamma line");
    const SearchRun run = search("alpha\nbeta\ngamma", {.showFoundText = true});
    EXPECT_EQ(run.results, " \r\n" + p("a.txt") + "\r\n  Line: 2     xx gamma\r\n  Line: 4     last gamma line\r\n");
    EXPECT_EQ(run.result.totalFound, 1);
}

TEST_F(SearchEngineTest, FoundTextPlacesACaselessTermWhoseUpperCaseIsShorterAtItsOwnStart) {
    // "ı" (two bytes) upper-cases to "I" (one byte): the second occurrence lies exactly
    // 200 characters after the first, so it is reported only if both are placed right.
    const std::string line = "I" + std::string(199, '.') + "i" + std::string(50, 'x');
    folder_.write("a.txt", line + "\n");
    const SearchRun run = search("\xC4\xB1\nzz", {.showFoundText = true});
    EXPECT_EQ(run.results, " \r\n" + p("a.txt") + "\r\n  Line: 1     " + line.substr(0, 200) + "\r\n  Line: 1     " +
                               line.substr(200) + "\r\n");
}

TEST_F(SearchEngineTest, CaseSensitiveWritesTheTermAsTyped) {
    folder_.write("a.txt", "Hello hello");
    EXPECT_EQ(search("Hello\nHELLO", {.caseSensitive = true}).results,
              " \r\n" + p("a.txt") + "\r\n  Found: \"Hello\"\r\n");
}

TEST_F(SearchEngineTest, WalkScansSubfoldersFirstInNameOrderAndTheStartFolderLast) {
    for (const char* f : {"b/x.txt", "a/a1/x.txt", "a/x.txt", "x.txt", ".hidden/x.txt"}) folder_.write(f, "needle");
    folder_.write(".dot.txt", "needle");
    const SearchRun run = search("needle", {.subfolders = true});
    std::string expected;
    for (const char* f : {".hidden/x.txt", "a/a1/x.txt", "a/x.txt", "b/x.txt", "x.txt"})
        expected += " \r\n" + p(f) + "\r\n  Found: \"NEEDLE\"\r\n";
    EXPECT_EQ(run.results, expected);
    // Totals count every file, the hidden one too.
    EXPECT_EQ(run.result.totalFiles, 6);
}

TEST_F(SearchEngineTest, TotalsCountFilesTheMaskLeavesOutWhenEverTheyAreCounted) {
    folder_.write("a.txt", "needle");
    folder_.write("sub/b.log", "needle needle");
    folder_.write("sub/.hidden", "x");
    using Totals = engine::SearchOptions::Totals;
    for (Totals totals : {Totals::CountFirst, Totals::CountAlongside, Totals::CountWhileSearching, Totals::FilesOnly}) {
        totals_ = totals;
        const SearchRun run = search("needle", {.subfolders = true, .mask = "*.txt"});
        EXPECT_EQ(run.result.totalFiles, 3);
        EXPECT_EQ(run.result.totalBytes, totals == Totals::FilesOnly ? 0 : 6 + 13 + 1);
        EXPECT_EQ(run.result.filesRead, 1);
        EXPECT_EQ(run.results, " \r\n" + p("a.txt") + "\r\n  Found: \"NEEDLE\"\r\n");
    }
}

TEST_F(SearchEngineTest, TreeWithoutFilesLeavesTheOldResultsWhenEverItIsCounted) {
    folder_.mkdir("empty/deeper");
    using Totals = engine::SearchOptions::Totals;
    for (Totals totals : {Totals::CountFirst, Totals::CountAlongside, Totals::CountWhileSearching, Totals::FilesOnly}) {
        totals_ = totals;
        folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
        const SearchRun run = search("x", {.subfolders = true});
        EXPECT_EQ(run.result.outcome, engine::SearchOutcome::NoFiles);
        EXPECT_EQ(run.results, "old results");
    }
}

TEST_F(SearchEngineTest, LinkCycleIsNotEnteredAgainButLinkedFoldersAreFollowed) {
    TestFolder outside;
    outside.write("y.txt", "needle");
    folder_.write("a/x.txt", "needle");
    ASSERT_EQ(symlink(folder_.path().c_str(), p("a/loop").c_str()), 0);
    ASSERT_EQ(symlink(outside.path().c_str(), p("linked").c_str()), 0);
    const SearchRun run = search("needle", {.subfolders = true});
    EXPECT_EQ(run.results, " \r\n" + p("a/x.txt") + "\r\n  Found: \"NEEDLE\"\r\n \r\n" + p("linked/y.txt") +
                               "\r\n  Found: \"NEEDLE\"\r\n");
}

TEST_F(SearchEngineTest, FifoAndSocketAreNeverOpened) {
    folder_.write("a.txt", "needle");
    ASSERT_EQ(mkfifo(p("pipe.txt").c_str(), 0644), 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock = p("sock.txt");
    std::strncpy(addr.sun_path, sock.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const SearchRun run = search("needle", {.subfolders = true});
    close(s);
    EXPECT_EQ(run.result.totalFiles, 1);
    EXPECT_EQ(run.result.totalFound, 1);
}

TEST_F(SearchEngineTest, UnreadableFolderContributesNothing) {
    folder_.write("open/x.txt", "needle");
    folder_.write("closed/x.txt", "needle");
    chmod(p("closed").c_str(), 0);
    const auto found = [this] { return int(search("needle", {.subfolders = true}).result.totalFound); };
    if (geteuid() != 0) {
        EXPECT_EQ(found(), 1);
        return;
    }
    // Permissions do not keep root out of a folder: search as an ordinary user.
    chmod(folder_.path().c_str(), 0755);
    const std::optional<int> asNobody = RunAsNobody(found);
    if (!asNobody) GTEST_SKIP() << "running as root and cannot search as user 'nobody'";
    EXPECT_EQ(*asNobody, 1);
}

TEST_F(SearchEngineTest, EmptyTermsBoxTouchesNothing) {
    folder_.write("a.txt", "x");
    folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
    const SearchRun run = search("");
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::NoTerms);
    EXPECT_EQ(run.results, "old results");
}

TEST_F(SearchEngineTest, NoMatchingFilesLeavesTheOldResults) {
    folder_.write("a.doc", "x");
    folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
    const SearchRun run = search("x", {.mask = "*.txt"});
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::NoFiles);
    EXPECT_EQ(run.results, "old results");
}

TEST_F(SearchEngineTest, NothingFoundLeavesAnEmptyResultsFile) {
    folder_.write("a.txt", "");
    const SearchRun run = search("   \n");
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::NothingFound);
    EXPECT_EQ(run.results, "");
    EXPECT_EQ(run.result.totalBytes, 0);
}

TEST_F(SearchEngineTest, CancelAnsweredNoGoesOnAndYesKeepsWhatWasFound) {
    folder_.write("a.txt", "needle");
    folder_.write("b.txt", "needle");
    int asked = 0;
    const SearchRun no = search(
        "needle", {.confirm = [&] { return ++asked, false; }, .during = [](engine::CancelGate& g) { g.raise(); }});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(no.result.outcome, engine::SearchOutcome::Found);
    EXPECT_EQ(no.result.totalFound, 2);

    const SearchRun yes =
        search("needle", {.confirm = [] { return true; }, .during = [](engine::CancelGate& g) { g.raise(); }});
    EXPECT_EQ(yes.result.outcome, engine::SearchOutcome::Cancelled);
    // The first cancel point comes after the first file's test: its entry stays.
    EXPECT_EQ(yes.results, " \r\n" + p("a.txt") + "\r\n  Found: \"NEEDLE\"\r\n");
}

TEST_F(SearchEngineTest, CancelPendingDuringTheCountEndsTheRunSilently) {
    folder_.write("sub/a.txt", "needle");
    using Totals = engine::SearchOptions::Totals;
    for (Totals totals : {Totals::CountFirst, Totals::CountAlongside}) {
        totals_ = totals;
        folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
        int asked = 0;
        // The click as the count lists the first folder, before it counts a file. (Made
        // before the run, it would meet the terms' preparation when that takes long.)
        engine::CancelGate* gate = nullptr;
        engine::SearchOptions::Hooks hooks;
        hooks.folderListed = [&gate](const std::string&) { gate->raise(); };
        const SearchRun run = search("needle", {.subfolders = true,
                                                .confirm = [&] { return ++asked, true; },
                                                .during = [&gate](engine::CancelGate& g) { gate = &g; },
                                                .hooks = hooks});
        EXPECT_EQ(run.result.outcome, engine::SearchOutcome::NoFiles);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(run.results, "old results");
    }
}

TEST_F(SearchEngineTest, CancelWhileCountingAlongsideEmptiesWhatTheSearchAlreadyWrote) {
    // The search writes far more than a buffer's worth from the first folder (long names
    // make long entries) while the count is held before the last folder, whose files the
    // mask leaves out.
    constexpr int kHits = 400;
    for (int i = 0; i < kHits; ++i) folder_.write("a/" + std::string(200, 'n') + std::to_string(i) + ".txt", "needle");
    folder_.mkdir("z");
    for (int i = 0; i < 100; ++i) close(creat(p("z/" + std::to_string(i) + ".dat").c_str(), 0644));
    totals_ = engine::SearchOptions::Totals::CountAlongside;
    folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
    int asked = 0;
    // The count waits before the folder of many files until the test has clicked.
    std::promise<void> clicked;
    const std::shared_future<void> countGoesOn = clicked.get_future().share();
    engine::SearchOptions::Hooks hooks;
    hooks.folderListed = [&](const std::string& folder) {
        // A guard only: the click comes once the finds are written.
        if (folder == p("z/")) countGoesOn.wait_for(std::chrono::seconds(60));
    };
    const SearchRun run =
        search("needle", {.subfolders = true,
                          .mask = "*.txt",
                          .confirm = [&] { return ++asked, true; },
                          .watch =
                              [&](const engine::ProgressCounters& progress, engine::CancelGate& gate) {
                                  // The finds of the first folder are all written meanwhile.
                                  while (progress.totalFound < kHits) std::this_thread::yield();
                                  gate.raise();
                                  clicked.set_value();
                              },
                          .hooks = hooks});
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::Cancelled);
    EXPECT_EQ(run.results, "");
    EXPECT_EQ(run.result.totalFound, 0);
    ASSERT_TRUE(run.result.termReport);
    EXPECT_EQ(run.result.termReport->rows().at(0).files, 0);
}

} // namespace

namespace {

// Word-like terms, none of them in the test files.
std::string ManyTerms(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "zq" + std::to_string(i * 2654435761u % 1000000007u) + "\n";
    return text;
}

TEST_F(SearchEngineTest, StopDuringALongTermPreparationEndsTheRunBeforeAnyFileIsCounted) {
    // Compiling this list takes many seconds; a stop must not wait for it. The run ends
    // as a cancel at the first cancel point would: the results file started anew, empty.
    folder_.write("a.txt", "needle");
    folder_.write("../" + std::filesystem::path(resultsPath()).filename().string(), "old results");
    const SearchRun run = search(ManyTerms(150000) + "needle", {.during = [](engine::CancelGate& g) { g.stop(); }});
    EXPECT_EQ(run.result.outcome, engine::SearchOutcome::Cancelled);
    EXPECT_EQ(run.result.totalFiles, 0);
    EXPECT_EQ(run.result.filesRead, 0);
    EXPECT_EQ(run.results, "");
}

size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The results of the search `options` on each of `threadCounts`, the scanners with
// tables of descriptors of their own and in the process's, which must all find and all
// be the same: the first one's. Each run closes what it opened. A run that does not end
// within a minute is stopped and fails.
std::string SameResultsOnEveryThreadCount(engine::SearchOptions options, std::initializer_list<unsigned> threadCounts) {
    std::optional<std::string> first;
    for (const unsigned threads : threadCounts) {
        for (const bool ownFileTables : {true, false}) {
            SCOPED_TRACE("threads " + std::to_string(threads) + (ownFileTables ? ", tables of their own" : ""));
            options.threads = threads;
            options.limits.ownFileTables = ownFileTables;
            const size_t openBefore = OpenDescriptors();
            engine::ProgressCounters progress;
            engine::CancelGate gate;
            engine::SearchEngine searchEngine(progress, gate);
            auto run = std::async(std::launch::async, [&] { return searchEngine.run(options); });
            if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                gate.stop();
                run.wait();
                ADD_FAILURE() << "the search did not end";
                return {};
            }
            EXPECT_EQ(run.get().outcome, engine::SearchOutcome::Found);
            EXPECT_EQ(OpenDescriptors(), openBefore) << "the search left descriptors open";
            const std::string results = ReadFile(options.resultsFile);
            std::remove(options.resultsFile.c_str());
            if (!first) first = results;
            EXPECT_EQ(results, *first);
        }
    }
    return first.value_or("");
}

// Files that find more than their record buffer holds, among files that do not: each
// of the former must wait for its turn to write, and its turn comes only once every
// file before it is handed in. The results are those of one thread, and the run ends.
TEST(SearchEngineThreads, FilesOutgrowingTheirRecordBufferWriteInOrderOnAnyNumberOfThreads) {
    TestFolder folder;
    std::string text;
    for (int line = 0; line < 20; ++line) text += "a needle in line " + std::to_string(line) + "\r\n";
    // Every other file fits its buffer: it is done before its turn, and the file after
    // it waits for that turn.
    for (int f = 0; f < 300; ++f) folder.write("f" + std::to_string(1000 + f) + ".txt", f % 2 ? "one needle" : text);
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.showFoundText = true;
    options.resultsFile = folder.path() + ".found.txt";
    options.limits.recordBuffer = 100;
    const std::string oneThread = SameResultsOnEveryThreadCount(options, {1U, 2U, 3U, 4U});
    EXPECT_EQ(std::count(oneThread.begin(), oneThread.end(), '\n'), 150 * (2 + 20) + 150 * (2 + 1));
}

// A tree of many small folders, more files than the walk may be ahead of the writer and
// more folders than it may hold open, many times what the scanners are handed at once:
// on any number of threads, with found text or without, the results are one thread's.
TEST(SearchEngineThreads, ATreeOfManySmallFoldersGivesOneThreadsResultsOnAnyNumberOfThreads) {
    TestFolder folder;
    constexpr int kFolders = 300, kFilesEach = 20;
    for (int d = 0; d < kFolders; ++d)
        for (int f = 0; f < kFilesEach; ++f)
            folder.write("d" + std::to_string(1000 + d) + "/f" + std::to_string(f) + ".txt",
                         (d + f) % 3 ? "nothing here\n" : "a needle\nand a pin\n");
    for (const bool showFoundText : {false, true}) {
        SCOPED_TRACE(showFoundText ? "found text" : "without found text");
        engine::SearchOptions options;
        options.folder = folder.path();
        options.termsText = "needle\npin";
        options.searchSubFolders = true;
        options.showFoundText = showFoundText;
        options.resultsFile = folder.path() + ".found.txt";
        const std::string oneThread = SameResultsOnEveryThreadCount(options, {1U, 2U, 8U, 16U});
        // Each file holding the terms, once: an entry of 3 lines for each term, or one
        // entry of its path and both lines.
        const size_t holding = kFolders * kFilesEach / 3;
        EXPECT_EQ(std::count(oneThread.begin(), oneThread.end(), '\n'), holding * (showFoundText ? 4 : 6));
    }
}

// A file with more lines than its record buffer holds writes them itself, on its
// scanner's thread, while the search's own thread waits for it and asks the writer at
// every tick whether a write failed: a write failing there stops the search all the same.
TEST(SearchEngineThreads, AWriteFailingWhileAFileWritesItsOwnLinesStopsTheSearch) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    TestFolder folder;
    std::string text;
    for (int line = 0; line < 200000; ++line) text += "a needle\n";
    folder.write("a.txt", text);
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.showFoundText = true;
    options.resultsFile = "/dev/full";
    options.threads = 2;
    options.limits.recordBuffer = 100;
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    ASSERT_TRUE(result.resultsError.has_value());
    EXPECT_EQ(result.resultsError->errorNumber(), ENOSPC);
    EXPECT_EQ(result.termReport->rows().at(0).lines, 0);
}

TEST(ScanThreadCount, IsCappedWhateverIsAsked) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned cap = std::min(64u, 4 * processors);
    const struct {
        unsigned requested;
        unsigned expected;
    } cases[] = {
        {0, std::min(processors, cap)}, {1, 1}, {2, std::min(2u, cap)}, {1024, cap}, {UINT_MAX, cap},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ScanThreadCount(c.requested), c.expected) << c.requested;
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// With room for a few hundred megabytes only, a list of millions of terms: the run must
// fail with words, never with an allocation failure. 0 when it did.
int SearchWithTooLittleMemory() {
    const TestFolder folder;
    folder.write("a.txt", "needle");
    const rlimit limit{400u << 20, 400u << 20};
    setrlimit(RLIMIT_AS, &limit);
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = ManyTerms(3000000);
    options.resultsFile = folder.path() + "/found.txt";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    engine::SearchEngine searchEngine(progress, gate);
    try {
        searchEngine.run(options);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "refused: %s\n", e.what());
        return std::strstr(e.what(), "memory") ? 0 : 1;
    }
    return 1;
}

// The limit counts all the process has mapped, so the run gets a process of its own,
// started afresh for it (not a copy of one that searched with many threads before);
// the folder goes before the process ends.
// Address space is what the sanitizers reserve by the terabyte: no limit can be set there.
TEST(SearchEngineMemory, TermsBeyondWhatMemoryHoldsAreRefusedInWords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(SearchWithTooLittleMemory()), testing::ExitedWithCode(0), "refused: .*memory");
}
#endif

} // namespace
