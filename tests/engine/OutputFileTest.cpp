// The results file's life in one run: opened without harm to what is there, held
// against a second search, emptied only once the search writes, shared by searches
// that write it in turn.
#include "TestFolder.h"

#include "engine/OutputFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class OutputFileTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return folder_.path() + "/" + name; }
    TestFolder folder_;
};

// Both objects live in one process, so the hold has to belong to the open file: a lock owned by
// the process would let the second open through.
TEST_F(OutputFileTest, SecondOpenWhileTheFirstHoldsItIsRefusedAsBusy) {
    engine::OutputFile first, second;
    ASSERT_TRUE(first.open(path("found.txt")));
    EXPECT_FALSE(second.open(path("found.txt")));
    EXPECT_TRUE(second.busy());
    EXPECT_THAT(second.error().what(), testing::HasSubstr(path("found.txt")));
    first.close();
    EXPECT_TRUE(second.open(path("found.txt")));
}

TEST_F(OutputFileTest, OldContentStaysUntilTheSearchStartsWriting) {
    folder_.write("found.txt", "old results");
    engine::OutputFile file;
    ASSERT_TRUE(file.open(path("found.txt")));
    EXPECT_EQ(ReadFile(path("found.txt")), "old results");
    // Closing without start() must leave the old bytes alone; the same object can then be opened
    // again.
    file.close();
    EXPECT_EQ(ReadFile(path("found.txt")), "old results");
    ASSERT_TRUE(file.open(path("found.txt")));
    // start() alone empties the file: nothing is written after it, yet the old text is gone.
    ASSERT_TRUE(file.start());
    file.close();
    EXPECT_EQ(ReadFile(path("found.txt")), "");
}

TEST_F(OutputFileTest, FileMadeByARunThatWroteNothingIsRemovedAgain) {
    engine::OutputFile file;
    ASSERT_TRUE(file.open(path("new.txt")));
    file.close();
    // ReadFile tells an absent file, "<missing>", from an empty one, "", and the two halves of
    // this test differ in just that.
    EXPECT_EQ(ReadFile(path("new.txt")), "<missing>");
    ASSERT_TRUE(file.open(path("new.txt")));
    // Once started, the new file is kept by close() even though it is empty.
    ASSERT_TRUE(file.start());
    file.close();
    EXPECT_EQ(ReadFile(path("new.txt")), "");
}

TEST_F(OutputFileTest, FolderAtThePathIsRefusedWithTheSystemsReason) {
    engine::OutputFile file;
    EXPECT_FALSE(file.open(folder_.mkdir("sub")));
    // A failure other than a held file must not read as busy.
    EXPECT_FALSE(file.busy());
    EXPECT_EQ(file.error().what(), path("sub") + ": Is a directory");
    EXPECT_EQ(file.error().errorNumber(), EISDIR);
}

// Searches that write one file in turn: each part is cut back on its own, and the
// parts before it stay whole.
TEST_F(OutputFileTest, StartedAgainKeepsTheEarlierPartsWhenTheNewOneIsCutBack) {
    folder_.write("found.txt", "old results");
    engine::OutputFile file;
    ASSERT_TRUE(file.open(path("found.txt")));
    const auto write = [&file](const std::string& bytes) {
        return ::write(file.fd(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
    };
    ASSERT_TRUE(file.start());
    ASSERT_TRUE(write("first\n"));
    ASSERT_TRUE(file.start());
    ASSERT_TRUE(write("second\nhalf"));
    ASSERT_TRUE(file.truncateTo(7));
    ASSERT_TRUE(write("third\n"));
    ASSERT_TRUE(file.start());
    ASSERT_TRUE(file.truncateTo(0));
    file.close();
    EXPECT_EQ(ReadFile(path("found.txt")), "first\nsecond\nthird\n");
}

} // namespace
