// While the count alongside runs, the scanners go on and what they find is held back:
// the user's results file (or whatever they named for the results) gets nothing until
// the totals are known, then exactly what a search with the count first writes, and
// nothing at all when a cancel comes first.
#include "TestFolder.h"

#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Totals = engine::SearchOptions::Totals;

// How a test searches: the count alongside is held before the folder "z/" (listed near
// the end) until `findsBeforeZ` finds are made, and then, with `cancel`, clicked.
struct Ask {
    Totals totals = Totals::CountAlongside;
    bool showFoundText = false;
    size_t heldMemory = engine::SearchOptions{}.heldResultsMemory;
    int64_t findsBeforeZ = 0;
    bool cancel = false;
    // Where the results go; empty: a regular file, which held "old results" before.
    std::string target;
    // The size a file may grow to while the search runs (ulimit -f); none: no limit.
    rlim_t sizeLimit = RLIM_INFINITY;
};

struct Searched {
    engine::SearchResult result;
    std::string results;     // what the results file holds at the end, or what a FIFO was sent
    std::string duringCount; // the results file once the finds before "z/" were made
};

Searched Search(const TestFolder& folder, const Ask& ask) {
    const std::string resultsFile = ask.target.empty() ? folder.path() + ".found.txt" : ask.target;
    if (ask.target.empty()) folder.write("../" + std::filesystem::path(resultsFile).filename().string(), "old results");
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.mask = "*.txt";
    options.searchSubFolders = true;
    options.showFoundText = ask.showFoundText;
    options.threads = 2;
    options.resultsFile = resultsFile;
    options.totals = ask.totals;
    options.heldResultsMemory = ask.heldMemory;
    std::promise<void> found;
    const std::shared_future<void> countGoesOn = found.get_future().share();
    if (ask.totals == Totals::CountAlongside)
        options.hooks.folderListed = [&](const std::string& listed) {
            // A guard only: the count goes on once the finds before it are made.
            if (listed == folder.path() + "/z/") countGoesOn.wait_for(std::chrono::seconds(60));
        };
    engine::ProgressCounters progress;
    engine::CancelGate gate([] { return true; });
    Searched searched;
    {
        std::jthread watcher;
        if (ask.totals == Totals::CountAlongside)
            watcher = std::jthread([&] {
                while (progress.totalFound < ask.findsBeforeZ) std::this_thread::yield();
                if (ask.target.empty()) searched.duringCount = ReadFile(resultsFile);
                if (ask.cancel) gate.raise();
                found.set_value();
            });
        // A size limit fails a write as a full disk does, once SIGXFSZ is ignored.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit oldLimit{};
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        const rlimit limit{std::min(ask.sizeLimit, oldLimit.rlim_max), oldLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        searched.result = engine::SearchEngine(progress, gate).run(options);
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        std::signal(SIGXFSZ, oldSignal);
    }
    if (ask.target.empty()) {
        searched.results = ReadFile(resultsFile);
        std::remove(resultsFile.c_str());
    }
    return searched;
}

// Equal bytes, or where they part (results here run to many kilobytes).
testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
    if (got == want) return testing::AssertionSuccess();
    const size_t at = size_t(
        std::mismatch(got.begin(), got.begin() + std::min(got.size(), want.size()), want.begin()).first - got.begin());
    return testing::AssertionFailure() << "byte " << at << " of " << got.size() << " (want " << want.size() << "): \""
                                       << got.substr(at, 60) << "\" where \"" << want.substr(at, 60) << "\" was wanted";
}

// A FIFO with room for everything the search could send it, read once the search ends.
class Fifo {
public:
    explicit Fifo(std::string path) : path_(std::move(path)) {
        if (mkfifo(path_.c_str(), 0644) != 0) return;
        // Open for reading first, so that the search's open for writing does not wait.
        reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (reader_ >= 0) fcntl(reader_, F_SETPIPE_SZ, 1 << 20);
    }
    ~Fifo() {
        if (reader_ >= 0) close(reader_);
        unlink(path_.c_str());
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool ready() const { return reader_ >= 0; }
    // What was sent, once the writer has closed it.
    std::string sent() const {
        std::string bytes;
        char buffer[1 << 16];
        ssize_t n;
        while ((n = read(reader_, buffer, sizeof buffer)) > 0) bytes.append(buffer, size_t(n));
        return bytes;
    }

private:
    std::string path_;
    int reader_ = -1;
};

// Several buffers' worth of results (long names make long entries), all of them found
// before the count reaches "z/", and a memory bound that holds only the first.
constexpr size_t kHeldMemory = 100000;
constexpr int kManyFinds = 1000;
void WriteManyFinds(const TestFolder& folder, int linesEach = 1) {
    for (int i = 0; i < kManyFinds; ++i) {
        std::string text = "hay\n";
        for (int line = 0; line < linesEach; ++line) text += "needle " + std::to_string(i) + "\n";
        folder.write("a/" + std::string(200, 'n') + std::to_string(i) + ".txt", text);
    }
}

TEST(HeldResults, WrittenOnceTheTotalsAreKnownAsWithTheCountFirst) {
    struct Tree {
        const char* what;
        size_t heldMemory;
        int64_t findsBeforeZ;
        void (*make)(const TestFolder&);
    };
    const size_t inMemory = engine::SearchOptions{}.heldResultsMemory;
    for (const Tree& tree : {
             Tree{"a few finds, held in memory", inMemory, 3,
                  [](const TestFolder& f) {
                      f.write("a/1.txt", "needle");
                      f.write("a/b/2.txt", "hay\r\nneedle\r\nneedle again");
                      f.write("m/3.txt", "a needle");
                      f.write("m/4.txt", "hay");
                      f.write("z/5.txt", "needle");
                      f.write("6.txt", "needle");
                  }},
             Tree{"more than memory holds, the rest in a temporary file", kHeldMemory, kManyFinds,
                  [](const TestFolder& f) {
                      WriteManyFinds(f);
                      f.write("z/last.txt", "needle");
                      f.write("top.txt", "needle");
                  }},
             Tree{"nothing found until the totals are known", inMemory, 0,
                  [](const TestFolder& f) {
                      f.write("a/1.txt", "hay");
                      f.write("z/2.txt", "needle");
                  }},
         }) {
        TestFolder folder;
        tree.make(folder);
        for (const bool showFoundText : {false, true}) {
            SCOPED_TRACE(std::string(tree.what) + (showFoundText ? ", found text" : ""));
            const Searched first = Search(folder, {.totals = Totals::CountFirst, .showFoundText = showFoundText});
            ASSERT_NE(first.results, "");
            const Searched held = Search(
                folder,
                {.showFoundText = showFoundText, .heldMemory = tree.heldMemory, .findsBeforeZ = tree.findsBeforeZ});
            EXPECT_TRUE(SameBytes(held.duringCount, "old results"));
            EXPECT_TRUE(SameBytes(held.results, first.results));
            EXPECT_EQ(held.result.totalFound, first.result.totalFound);
            EXPECT_EQ(held.result.outcome, engine::SearchOutcome::Found);
            // The counts of the held records are made as the pieces are written.
            ASSERT_TRUE(held.result.termReport && first.result.termReport);
            EXPECT_EQ(held.result.termReport->text(), first.result.termReport->text());
        }
    }
}

TEST(HeldResults, AWriteThatFailsOnceTheTotalsAreKnownKeepsWholeRecordsAndCountsThem) {
    // Everything before "z/" is held in memory and written at once when the count goes
    // on, and the file stops taking it part way through a held piece (with found text,
    // most likely between two lines of a file).
    TestFolder folder;
    WriteManyFinds(folder, 40);
    folder.write("z/last.txt", "needle");
    constexpr rlim_t kLimit = 100000;
    for (const bool showFoundText : {false, true}) {
        SCOPED_TRACE(showFoundText ? "found text" : "no found text");
        const Searched first = Search(folder, {.totals = Totals::CountFirst, .showFoundText = showFoundText});
        ASSERT_GT(first.results.size(), 2 * kLimit);
        const Searched run =
            Search(folder, {.showFoundText = showFoundText, .findsBeforeZ = kManyFinds, .sizeLimit = kLimit});
        ASSERT_TRUE(run.result.resultsError);
        EXPECT_NE(std::string(run.result.resultsError->what()).find("File too large"), std::string::npos);
        // Cut back to the last whole record: the entries of a search with the count
        // first, up to where the next one (or the next line) begins, most of the limit.
        EXPECT_GT(run.results.size(), kLimit * 9 / 10);
        EXPECT_LE(run.results.size(), kLimit);
        EXPECT_TRUE(SameBytes(run.results, first.results.substr(0, run.results.size())));
        const std::string next = first.results.substr(run.results.size(), 3);
        EXPECT_TRUE(next == " \r\n" || (showFoundText && next == "  L")) << next;
        // The term counts what the file keeps: with found text, each text's count goes
        // back to its entry, behind the records of its lines.
        ASSERT_TRUE(run.result.termReport);
        size_t entries = 0;
        for (size_t at = 0; (at = run.results.find(" \r\n", at)) != std::string::npos; ++at) ++entries;
        EXPECT_EQ(run.result.termReport->rows().at(0).files, int64_t(entries));
    }
}

TEST(HeldResults, ACancelDuringTheCountSendsNothingWhereTheResultsGo) {
    TestFolder folder;
    WriteManyFinds(folder);
    folder.write("z/last.txt", "needle");
    for (const bool showFoundText : {false, true}) {
        SCOPED_TRACE(showFoundText ? "found text" : "no found text");
        {
            SCOPED_TRACE("a results file: untouched during the count, emptied by the cancel");
            const Searched run = Search(folder, {.showFoundText = showFoundText,
                                                 .heldMemory = kHeldMemory,
                                                 .findsBeforeZ = kManyFinds,
                                                 .cancel = true});
            EXPECT_TRUE(SameBytes(run.duringCount, "old results"));
            EXPECT_TRUE(SameBytes(run.results, ""));
            EXPECT_EQ(run.result.outcome, engine::SearchOutcome::Cancelled);
        }
        {
            SCOPED_TRACE("a FIFO, which cannot be cut back");
            const Fifo fifo(folder.path() + ".fifo");
            ASSERT_TRUE(fifo.ready()) << std::strerror(errno);
            const Searched run = Search(folder, {.showFoundText = showFoundText,
                                                 .heldMemory = kHeldMemory,
                                                 .findsBeforeZ = kManyFinds,
                                                 .cancel = true,
                                                 .target = folder.path() + ".fifo"});
            EXPECT_EQ(run.result.outcome, engine::SearchOutcome::Cancelled);
            EXPECT_TRUE(SameBytes(fifo.sent(), ""));
        }
    }
}

} // namespace
