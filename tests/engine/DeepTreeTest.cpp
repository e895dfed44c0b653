// A tree far deeper than any path may be long: every level is walked, every file
// found, every path line written whole, on a small stack and few descriptors.
#include "TestFolder.h"

#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDepth = 50000;
const std::set<int> kDepthsWithAFile = {10, 1000, 2000, 3000, kDepth};

// A chain of folders "d/d/d/..." below `root`, built and removed level by level
// through descriptors, since its paths are far too long to name.
class FolderChain {
public:
    FolderChain(const std::string& root, int depth, const std::set<int>& withFile) : root_(root) {
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int level = 1; level <= depth && fd >= 0; ++level) {
            mkdirat(fd, "d", 0755);
            const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = next;
            if (fd >= 0 && withFile.count(level)) {
                const int file = openat(fd, "hit.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
                (void)!write(file, "needle\r\n", 8);
                close(file);
            }
        }
        if (fd >= 0) close(fd);
    }
    ~FolderChain() {
        int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
        int depth = 0;
        for (int next; fd >= 0 && (next = openat(fd, "d", O_RDONLY | O_DIRECTORY)) >= 0; ++depth) {
            close(fd);
            fd = next;
        }
        for (; fd >= 0 && depth > 0; --depth) {
            unlinkat(fd, "hit.txt", 0);
            const int parent = openat(fd, "..", O_RDONLY | O_DIRECTORY);
            close(fd);
            fd = parent;
            if (fd >= 0) unlinkat(fd, "d", AT_REMOVEDIR);
        }
        if (fd >= 0) close(fd);
    }

private:
    std::string root_;
};

// Runs `fn` on a thread with a 512 KB stack: a walk that recursed once per level
// would run out of it long before the bottom.
template <typename Fn>
void OnSmallStack(Fn fn) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<Fn*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &fn), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// Lowers the limit on open descriptors for the length of a test.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t soft) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// Searches the chain below `root` in one mode, counted first and counted alongside.
void SearchTheChain(const std::string& root, bool showFoundText) {
    engine::SearchOptions options;
    options.folder = root;
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.showFoundText = showFoundText;
    options.threads = 2;
    options.resultsFile = root + ".found.txt";

    std::string expected;
    // The deepest first: every folder comes after its subfolders.
    for (auto depth = kDepthsWithAFile.rbegin(); depth != kDepthsWithAFile.rend(); ++depth) {
        std::string path = root;
        for (int level = 0; level < *depth; ++level) path += "/d";
        expected += " \r\n" + path + "/hit.txt\r\n";
        expected += showFoundText ? "  Line: 1     needle\r\n" : "  Found: \"NEEDLE\"\r\n";
    }
    // Counted alongside, the folders come from the counting walk, which cannot hand
    // over paths this long without their descriptors: the search walks on itself.
    using Totals = engine::SearchOptions::Totals;
    for (const Totals totals : {Totals::CountFirst, Totals::CountAlongside}) {
        SCOPED_TRACE(totals == Totals::CountFirst ? "count first" : "count alongside");
        options.totals = totals;
        engine::ProgressCounters progress;
        engine::CancelGate gate;
        engine::SearchResult result;
        {
            // Far fewer than one per level.
            const DescriptorLimit limit(256);
            OnSmallStack([&] { result = engine::SearchEngine(progress, gate).run(options); });
        }
        const std::string results = ReadFile(options.resultsFile);
        std::remove(options.resultsFile.c_str());
        EXPECT_EQ(result.outcome, engine::SearchOutcome::Found);
        EXPECT_EQ(result.totalFiles, int64_t(kDepthsWithAFile.size()));
        EXPECT_EQ(result.totalFound, int64_t(kDepthsWithAFile.size()));
        EXPECT_TRUE(results == expected) << "results of " << results.size() << " bytes, " << expected.size()
                                         << " expected";
    }
}

// The chain takes seconds to build and to remove, and the test runner gives each test
// a process of its own: both modes search the one chain.
TEST(DeepTree, FindsTheFilesAtEveryDepthAndWritesTheirWholePaths) {
    TestFolder folder(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string());
    const FolderChain chain(folder.path(), kDepth, kDepthsWithAFile);
    for (const bool showFoundText : {false, true}) {
        SCOPED_TRACE(showFoundText ? "found text" : "found terms");
        SearchTheChain(folder.path(), showFoundText);
    }
}

// Below the folders that stay open, a link leads out of the tree and deep down
// elsewhere: the way back up is found by name, and the rest of the tree is still read.
TEST(DeepTree, WayBackFromALinkedFolderIsFoundByName) {
    TestFolder folder;
    TestFolder elsewhere;
    std::string deep;
    for (int level = 0; level < 40; ++level) deep += "e/";
    elsewhere.write(deep + "far.txt", "needle");
    std::string near;
    for (int level = 0; level < 40; ++level) near += "n/";
    folder.write(near + "near.txt", "needle");
    folder.write(near + "z/last.txt", "needle");
    std::filesystem::create_directory_symlink(elsewhere.path(), folder.path() + "/" + near + "link");
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.resultsFile = folder.path() + ".found.txt";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    const std::string results = ReadFile(options.resultsFile);
    std::remove(options.resultsFile.c_str());
    const std::string base = folder.path() + "/" + near;
    auto entry = [](const std::string& path) { return " \r\n" + path + "\r\n  Found: \"NEEDLE\"\r\n"; };
    EXPECT_EQ(results,
              entry(base + "link/" + deep + "far.txt") + entry(base + "z/last.txt") + entry(base + "near.txt"));
    EXPECT_EQ(result.totalFound, 3);
}

} // namespace
