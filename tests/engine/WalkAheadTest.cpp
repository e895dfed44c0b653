// The walk on a thread of its own gives the search exactly the steps the walk takes, in
// its order, however far ahead of the search it gets, and stops when the search does.
#include "TestFolder.h"

#include "engine/FolderWalk.h"
#include "engine/WalkAhead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A tree of many more folders than the walk may be ahead, some deep, two links into a
// kernel file system left out along the way, files of different sizes.
void MakeTree(const TestFolder& folder) {
    for (int i = 0; i < 90; ++i) {
        const std::string top = "d" + std::to_string(i);
        folder.write(top + "/f.txt", std::string(size_t(i), 'x'));
        if (i % 10 == 0) folder.write(top + "/deeper/still/g.txt", "g");
        if (i % 3 == 0) folder.mkdir(top + "/empty");
    }
    folder.write("top.txt", "t");
    ASSERT_EQ(symlink("/proc", (folder.path() + "/d17/kernel").c_str()), 0);
    ASSERT_EQ(symlink("/proc", (folder.path() + "/d60/deeper/kernel").c_str()), 0);
}

std::string Describe(const std::string& path, const std::vector<engine::FileEntry>& files) {
    std::string text = path + ":";
    for (const engine::FileEntry& f : files) text += " " + f.name + "=" + std::to_string(f.size);
    return text + "\n";
}

std::string AsFolderWalkGoes(const std::string& start, bool withSizes) {
    std::string steps;
    engine::FolderWalk walk(start, withSizes,
                            [&](const std::string& path, engine::SkipReason) { steps += "skip " + path + "\n"; });
    while (walk.next()) steps += Describe(walk.path(), walk.listing().files);
    return steps;
}

std::string AsWalkAheadGoes(const std::string& start, bool withSizes) {
    std::string steps;
    engine::WalkAhead walk(start, withSizes);
    engine::WalkAhead::Step step;
    while (walk.next(step)) {
        if (step.skip) {
            EXPECT_FALSE(step.handle);
            steps += "skip " + step.path + "\n";
        } else {
            EXPECT_TRUE(step.handle);
            steps += Describe(step.path, step.files);
        }
    }
    return steps;
}

TEST(WalkAhead, GivesTheWalksStepsInItsOrderWithTheFoldersLeftOutWhereItMetThem) {
    TestFolder folder;
    MakeTree(folder);
    for (const bool withSizes : {false, true}) {
        SCOPED_TRACE(withSizes ? "with sizes" : "without sizes");
        const std::string expected = AsFolderWalkGoes(folder.path() + "/", withSizes);
        ASSERT_NE(expected.find("skip " + folder.path() + "/d60/deeper/kernel/\n"), std::string::npos);
        ASSERT_EQ(expected.find("f.txt=42") != std::string::npos, withSizes);
        EXPECT_EQ(AsWalkAheadGoes(folder.path() + "/", withSizes), expected);
    }
}

size_t OpenDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

TEST(WalkAhead, EndsWhereverTheSearchStopsTakingSteps) {
    TestFolder folder;
    MakeTree(folder);
    for (const int taken : {0, 1, 40}) {
        SCOPED_TRACE(taken);
        const size_t before = OpenDescriptors();
        std::optional<engine::WalkAhead> walk(std::in_place, folder.path() + "/", false);
        engine::WalkAhead::Step step;
        for (int i = 0; i < taken; ++i) ASSERT_TRUE(walk->next(step));
        // Once it holds a window of open folders the walk waits for the search; ending
        // it then must not wait (a hang here ends in the test's time limit). The
        // deadline only guards against a window that became smaller.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (OpenDescriptors() < before + 32 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        walk.reset();
        EXPECT_LE(OpenDescriptors(), before + 1) << "its folders are closed"; // + the one `step` holds
    }
}

TEST(WalkAhead, AStartFolderThatCannotBeListedIsLeftOut) {
    TestFolder folder;
    engine::WalkAhead walk(folder.path() + "/missing/", false);
    engine::WalkAhead::Step step;
    ASSERT_TRUE(walk.next(step));
    EXPECT_EQ(step.path, folder.path() + "/missing/");
    EXPECT_TRUE(step.skip);
    EXPECT_FALSE(walk.next(step));
}

} // namespace
