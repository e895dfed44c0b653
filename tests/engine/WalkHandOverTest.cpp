// The count alongside hands the folders it walks to the search: whatever it can hand
// over, and wherever it has to stop, the search finds, writes and leaves out exactly
// what a search with the totals counted first does.
#include "SkipLines.h"
#include "TestFolder.h"

#include "engine/FolderWalk.h"
#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Searched {
    std::string results;
    std::string skipped;
    int64_t totalFiles = 0;
    int64_t totalBytes = 0;
};

Searched Search(const TestFolder& folder, engine::SearchOptions::Totals totals, engine::HandOverLimits limits) {
    SkipLines collect;
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.mask = "*.txt";
    options.threads = 2;
    options.resultsFile = folder.path() + ".found.txt";
    options.skipped = &collect;
    options.totals = totals;
    options.handOver = limits;
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    Searched searched{ReadFile(options.resultsFile), collect.lines, result.totalFiles, result.totalBytes};
    std::remove(options.resultsFile.c_str());
    return searched;
}

TEST(WalkHandOver, WhereverTheHandOverStopsTheSearchIsTheSameAsWithTheCountFirst) {
    TestFolder folder;
    for (const char* f : {"a/b/c/1.txt", "a/b/2.txt", "a/3.txt", "a/b/d/4.txt", "e/5.txt", "e/f/6.txt", "7.txt",
                          ".hidden/8.txt", "g/h/i/j/9.txt"})
        folder.write(f, "a needle in the hay");
    folder.write("a/b/skip.log", "needle");
    folder.mkdir("empty/deeper");
    // Left out where the walk meets them, wherever the hand-over stopped.
    ASSERT_EQ(symlink("/proc", (folder.path() + "/a/b/kernel").c_str()), 0);
    ASSERT_EQ(symlink("/proc", (folder.path() + "/g/h/kernel").c_str()), 0);
    using Totals = engine::SearchOptions::Totals;
    const Searched first = Search(folder, Totals::CountFirst, {});
    ASSERT_EQ(first.skipped, folder.path() + "/a/b/kernel/\tkernel file system\n" + folder.path() +
                                 "/g/h/kernel/\tkernel file system\n");

    struct Case {
        const char* what;
        engine::HandOverLimits limits;
    };
    for (const Case& c : {Case{"everything handed over", {}}, Case{"no folder handed over open", {.handles = 0}},
                          Case{"one folder's files at a time", {.files = 1}},
                          Case{"a few files, nothing open", {.handles = 0, .files = 3}},
                          Case{"only while nothing waits", {.handles = 0, .files = 0}}}) {
        SCOPED_TRACE(c.what);
        const Searched alongside = Search(folder, Totals::CountAlongside, c.limits);
        EXPECT_EQ(alongside.results, first.results);
        EXPECT_EQ(alongside.skipped, first.skipped);
        EXPECT_EQ(alongside.totalFiles, first.totalFiles);
        EXPECT_EQ(alongside.totalBytes, first.totalBytes);
    }
}

TEST(WalkedBefore, OrdersFoldersAsTheWalkReachesThem) {
    struct Case {
        const char* a;
        const char* b;
        bool before;
    };
    for (const Case& c : {Case{"/s/a/a1/", "/s/a/", true},  // inside comes first
                          Case{"/s/a/", "/s/a/a1/", false}, //
                          Case{"/s/a/", "/s/b/", true},     // then the names
                          Case{"/s/b/", "/s/a/a1/", false}, //
                          Case{"/s/a/a1/", "/s/", true},    // the start folder last
                          Case{"/s/a/", "/s/a/", false},    // never before itself
                          Case{"/s/B/", "/s/a/", false},    // names without regard to case
                          Case{"/s/ab/", "/s/a/", false},   // a whole name, not a prefix
                          Case{"/s/a/z/", "/s/ab/", true}}) {
        SCOPED_TRACE(std::string(c.a) + " before " + c.b);
        EXPECT_EQ(engine::WalkedBefore(c.a, c.b), c.before);
    }
    // The same past a long shared stretch, as in a deep tree.
    std::string deep = "/s/";
    for (int level = 0; level < 300; ++level) deep += "d/";
    EXPECT_TRUE(engine::WalkedBefore(deep + "a/", deep + "b/"));
    EXPECT_TRUE(engine::WalkedBefore(deep + "d/", deep));
    EXPECT_FALSE(engine::WalkedBefore(deep, deep + "d/"));
    EXPECT_FALSE(engine::WalkedBefore(deep + "b/", deep + "a/x/"));
}

} // namespace
