// A Cancel on a running search: it is asked about at the next cancel point whatever
// the walk and the scanners are doing, and what the progress shows at those points
// describes the file being written.
#include "TestFolder.h"

#include "engine/ScanInput.h"
#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using engine::SearchOutcome;

// A file of `size` bytes that takes no disk: `head` followed by a hole of zeros.
void WriteSparse(const std::string& path, const std::string& head, off_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), ssize_t(head.size()));
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

struct Tree {
    std::string name;
    // Builds the tree in the folder; returns the number of files a search reads.
    std::function<int64_t(const TestFolder&)> make;
    bool showFoundText;
};

// Many folders of small files without a hit: the walk runs far ahead of the writer.
int64_t SmallFilesInManyFolders(const TestFolder& folder) {
    constexpr int kFolders = 6, kFiles = 1500;
    for (int d = 0; d < kFolders; ++d)
        for (int f = 0; f < kFiles; ++f)
            folder.write("d" + std::to_string(d) + "/f" + std::to_string(f) + ".txt", "haystack\r\n");
    return kFolders * kFiles;
}

// Large files without a hit: the writer waits for each of them a long time. The line
// scan reads zeros more slowly than the whole-file test, so it is given smaller ones.
template <int kMiB>
int64_t LargeFiles(const TestFolder& folder) {
    folder.mkdir("d");
    for (const char* name : {"d/a.bin", "d/b.bin", "c.bin"})
        WriteSparse(folder.path() + "/" + name, "x", off_t(kMiB) << 20);
    return 3;
}

class CancelTest : public testing::TestWithParam<std::tuple<Tree, bool>> {};

// The cancel comes as the writer begins on the files; whatever it is doing then, the
// question is asked, No lets the search run to its end and Yes stops it.
TEST_P(CancelTest, ClickIsAlwaysAskedAboutAndTheAnswerDecides) {
    const auto& [tree, yes] = GetParam();
    TestFolder folder;
    const int64_t files = tree.make(folder);
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.showFoundText = tree.showFoundText;
    options.resultsFile = folder.path() + ".found.txt";
    engine::ProgressCounters progress;
    std::atomic<int> asked{0};
    engine::CancelGate gate([&] { return ++asked, yes; });
    // The click as the writer reaches the first folder of files: a click pending since
    // the step before would end the walk there without a question.
    bool clicked = false;
    options.hooks.folderReached = [&](const std::string&) {
        if (!std::exchange(clicked, true)) gate.raise();
    };
    engine::SearchEngine searchEngine(progress, gate);
    const engine::SearchResult result = searchEngine.run(options);
    std::remove(options.resultsFile.c_str());

    EXPECT_EQ(asked, 1);
    if (yes) {
        EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
        EXPECT_LT(result.bytesSearched, result.totalBytes);
    } else {
        EXPECT_EQ(result.outcome, SearchOutcome::NothingFound);
        EXPECT_EQ(result.filesRead, files);
    }
}

const Tree kTrees[] = {
    {"SmallFilesInManyFoldersWithFoundText", SmallFilesInManyFolders, true},
    {"SmallFilesInManyFolders", SmallFilesInManyFolders, false},
    {"LargeFilesWithFoundText", LargeFiles<256>, true},
    {"LargeFiles", LargeFiles<1024>, false},
};

INSTANTIATE_TEST_SUITE_P(Trees, CancelTest, testing::Combine(testing::ValuesIn(kTrees), testing::Bool()),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + (std::get<1>(info.param) ? "Yes" : "No");
                         });

// A cancel point that leaves a click to someone else (the count alongside, which ends
// the run silently) looks at the click and then asks them. The user clicks at the worst
// moment: just after the other party looked. Such a click is still theirs, never a question.
TEST(CancelGateTaken, AClickMadeAsTheOtherPartyLooksIsTheirsNotAQuestion) {
    for (const bool theirs : {true, false}) {
        int asked = 0;
        engine::CancelGate gate([&] { return ++asked, true; });
        bool clicked = false;
        const auto click = [&] {
            if (!std::exchange(clicked, true)) gate.raise();
        };
        const auto taken = [&] {
            const bool seen = gate.pending();
            click();
            return theirs && seen;
        };
        // Cancel points until one stops: the click is made by the first look at most.
        while (!gate.check(taken)) click();
        EXPECT_EQ(asked, theirs ? 0 : 1) << (theirs ? "theirs" : "not theirs");
    }
}

TEST(CancelPendingAtAFolder, EndsTheWalkWithoutAQuestionWhenNothingWasCheckedSince) {
    TestFolder folder;
    folder.mkdir("a");
    for (int d = 0; d < 50; ++d) folder.write("d" + std::to_string(d) + "/a.txt", "needle");
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.totals = engine::SearchOptions::Totals::FilesOnly;
    options.resultsFile = folder.path() + ".found.txt";
    engine::ProgressCounters progress;
    int asked = 0;
    engine::CancelGate gate([&] { return ++asked, false; });
    // The click as the writer reaches the first folder, an empty one: no cancel point
    // comes before the next. (Made before the run, it would meet the preparation of the
    // terms when that takes long, on a busy machine.)
    const std::string first = folder.path() + "/a/";
    options.hooks.folderReached = [&](const std::string& reached) {
        if (reached == first) gate.raise();
    };
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    std::remove(options.resultsFile.c_str());
    EXPECT_EQ(result.outcome, SearchOutcome::Aborted);
    EXPECT_EQ(asked, 0);
}

// What the progress shows at a cancel point.
struct Seen {
    std::string folder;
    std::string file;
    int64_t lineCount;
    int64_t bytesSearched;
};

// Runs a search that is asked about a cancel at every cancel point (and answers No),
// noting what the progress shows there. A click pending when the walk reaches a
// folder would end it there, so this is for searches of one folder.
std::vector<Seen> SeenAtEveryCancelPoint(const engine::SearchOptions& options) {
    engine::ProgressCounters progress;
    std::vector<Seen> seen;
    engine::CancelGate* gatePtr = nullptr;
    engine::CancelGate gate([&] {
        const engine::ProgressCounters::Snapshot now = progress.snapshot();
        seen.push_back({now.place.folder, now.place.file, now.lineCount, now.bytesSearched});
        gatePtr->raise();
        return false;
    });
    gatePtr = &gate;
    gate.raise();
    engine::SearchEngine(progress, gate).run(options);
    return seen;
}

engine::SearchOptions OptionsFor(const TestFolder& folder) {
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "needle";
    options.resultsFile = folder.path() + ".found.txt";
    options.lineProgress = true;
    return options;
}

// A search of one sparse file of `size` bytes: with found text it holds the term on its
// first line (so that its lines are read on), without it only an "x" (read whole).
engine::SearchOptions OptionsForOneLongFile(const TestFolder& folder, bool showFoundText, off_t size) {
    WriteSparse(folder.path() + "/long.bin", showFoundText ? "needle\r\n" : "x", size);
    engine::SearchOptions options = OptionsFor(folder);
    options.showFoundText = showFoundText;
    return options;
}

TEST(ProgressAtCancelPoints, FolderAndFileAreTheFileBeingWritten) {
    // Many small folders: the walk lists far ahead of the file being written.
    TestFolder folder;
    for (int d = 0; d < 100; ++d)
        for (int f = 0; f < 40; ++f) {
            const std::string sub = "d" + std::to_string(d);
            folder.write(sub + "/" + sub + "f" + std::to_string(f), "haystack");
        }
    engine::SearchOptions options = OptionsFor(folder);
    options.searchSubFolders = true;
    engine::ProgressCounters progress;
    std::vector<Seen> seen;
    engine::CancelGate* gatePtr = nullptr;
    // Every answer No is followed by the next click: each file of the folder is asked
    // about, and the click still pending at the next folder ends the search there.
    engine::CancelGate gate([&] {
        const engine::ProgressCounters::Place place = progress.snapshot().place;
        seen.push_back({place.folder, place.file, 0, 0});
        gatePtr->raise();
        return false;
    });
    gatePtr = &gate;
    // The first click as the writer reaches a folder halfway, while the walk has
    // listed many more ahead of it.
    const std::string clickedAt = folder.path() + "/d50/";
    options.hooks.folderReached = [&](const std::string& reached) {
        if (reached == clickedAt) gate.raise();
    };
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    std::remove(options.resultsFile.c_str());
    EXPECT_EQ(result.outcome, SearchOutcome::Aborted);
    ASSERT_FALSE(seen.empty());
    for (const Seen& s : seen) {
        const std::string path = s.folder + s.file;
        EXPECT_EQ(access(path.c_str(), F_OK), 0) << "folder " << s.folder << " and file " << s.file << " disagree";
        EXPECT_EQ(s.folder, clickedAt);
    }
}

TEST(ProgressAtFolders, TheFileShownIsOfTheFolderShown) {
    // Folders without a file between others: the writing reaches one after another
    // with no file in between, and a display sampling then must not see the folder
    // just reached beside the last file of the one before.
    TestFolder folder;
    for (int d = 0; d < 8; ++d) {
        const std::string sub = "d" + std::to_string(d);
        if (d % 2 == 1)
            folder.mkdir(sub);
        else
            for (int f = 0; f < 3; ++f) folder.write(sub + "/" + sub + "f" + std::to_string(f), "needle");
    }
    engine::SearchOptions options = OptionsFor(folder);
    options.searchSubFolders = true;
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    std::vector<engine::ProgressCounters::Snapshot> seen;
    options.hooks.folderReached = [&](const std::string&) { seen.push_back(progress.snapshot()); };
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    std::remove(options.resultsFile.c_str());
    EXPECT_EQ(result.outcome, SearchOutcome::Found);
    ASSERT_GE(seen.size(), 8u);
    for (const engine::ProgressCounters::Snapshot& s : seen) {
        if (s.place.file.empty()) continue;
        const std::string path = s.place.folder + s.place.file;
        EXPECT_EQ(access(path.c_str(), F_OK), 0) << "folder " << s.place.folder << " and file " << s.place.file;
    }
}

TEST(ProgressAtCancelPoints, LongFilesShowTheirLinesOnlyWhenTheLineScanReadsThem) {
    TestFolder folder;
    const std::string longText = Lines(20000, "line");
    std::set<std::string> longWithHit;
    for (int f = 0; f < 24; ++f) {
        const std::string name = "f" + std::to_string(f / 10) + std::to_string(f % 10);
        if (f % 3 == 0) {
            folder.write(name, "needle\r\n" + longText);
            longWithHit.insert(name);
        } else if (f % 3 == 1) {
            // Long, but no hit: no line scan. A character whose upper case is ASCII
            // makes the scanners look at its line, which finds nothing there.
            folder.write(name, (f % 2 ? "\xC4\xB1\r\n" : "") + longText);
        } else {
            folder.write(name, "needle\r\n");
        }
    }
    // Files in the read buffer whole, and files counted partly from it, partly read again
    // (an odd buffer size cuts a CR LF in two).
    for (const size_t readBuffer : {size_t(1) << 20, size_t(4099)}) {
        SCOPED_TRACE("read buffer " + std::to_string(readBuffer));
        engine::SearchOptions options = OptionsFor(folder);
        options.showFoundText = true;
        options.threads = 3;
        options.limits.readBuffer = readBuffer;
        const std::vector<Seen> seen = SeenAtEveryCancelPoint(options);
        std::remove(options.resultsFile.c_str());

        std::set<std::string> shownWithLines;
        for (const Seen& s : seen) {
            if (s.lineCount == 0) continue;
            EXPECT_TRUE(longWithHit.count(s.file)) << s.file << " shows a line count";
            EXPECT_EQ(s.lineCount, 20001) << s.file;
            shownWithLines.insert(s.file);
        }
        EXPECT_EQ(shownWithLines, longWithHit);
    }
}

// A Yes while a scanner is inside one long file stops it there, whichever scan reads it,
// not at the file's end: the file is far longer than any machine reads before the stop is
// looked at again, so a scan that ran on to the end would show the whole file searched.
class StopInsideALongFileTest : public testing::TestWithParam<bool> {};

TEST_P(StopInsideALongFileTest, EndsTheScanBeforeTheFileEnds) {
    const bool showFoundText = GetParam();
    TestFolder folder;
    constexpr off_t kSize = off_t(64) << 30;
    engine::SearchOptions options = OptionsForOneLongFile(folder, showFoundText, kSize);
    // The line count runs before the scan's first word on its progress; it is tested below.
    options.lineProgress = false;
    engine::ProgressCounters progress;
    engine::CancelGate gate([] { return true; });
    // The click once the scanner has read into the file; the run's end ends the wait of
    // a scan that never starts.
    std::atomic<bool> ended{false};
    std::atomic<int64_t> readWhenClicked{0};
    std::thread clicker([&] {
        while (progress.fileBytesRead == 0 && !ended) std::this_thread::yield();
        readWhenClicked = progress.fileBytesRead.load();
        gate.raise();
    });
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    ended = true;
    clicker.join();
    std::remove(options.resultsFile.c_str());
    EXPECT_EQ(result.outcome, SearchOutcome::Cancelled);
    EXPECT_GT(readWhenClicked, 0);
    // The scanner's last word on how far it read: within a buffer of the end, had the
    // stop waited for the end; half the file is more than any scanner reads between
    // the click and the writer's next look at it.
    EXPECT_LT(progress.fileBytesRead, kSize / 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, StopInsideALongFileTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FoundText" : "FoundTerms"; });

// The line count behind a long file's line bar reads the file on its own, before the
// scan's next look at the stop: it looks itself.
TEST(LineCountOfALongFile, EndsWhenTheStopIsRaised) {
    TestFolder folder;
    const std::string path = folder.path() + "/huge.txt";
    constexpr off_t kSize = off_t(16) << 30;
    WriteSparse(path, "line\n", kSize);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const engine::ScanInput input(fd, uint64_t(kSize), 0);
    int looks = 0;
    EXPECT_FALSE(input.lineCount(nullptr, 0, [&] { return ++looks == 2; }));
    EXPECT_EQ(looks, 2);
    close(fd);
}

class BytesDuringALongFileTest : public testing::TestWithParam<bool> {};

TEST_P(BytesDuringALongFileTest, AdvanceWhileItIsRead) {
    const bool showFoundText = GetParam();
    TestFolder folder;
    constexpr off_t kSize = off_t(1) << 30;
    const engine::SearchOptions options = OptionsForOneLongFile(folder, showFoundText, kSize);
    const std::vector<Seen> seen = SeenAtEveryCancelPoint(options);
    std::remove(options.resultsFile.c_str());
    bool partway = false;
    for (const Seen& s : seen) partway = partway || (s.bytesSearched > 0 && s.bytesSearched < kSize);
    EXPECT_TRUE(partway);
}

INSTANTIATE_TEST_SUITE_P(Modes, BytesDuringALongFileTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "FoundText" : "FoundTerms"; });

} // namespace
