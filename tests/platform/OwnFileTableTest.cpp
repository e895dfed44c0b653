#include "platform/OwnFileTable.h"
#include "platform/SharedFileTable.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <latch>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The identity of what `fd` names in the calling thread's table; 0 when nothing.
ino_t Names(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t InodeOf(const char* path) {
    struct stat st {};
    return stat(path, &st) == 0 ? st.st_ino : 0;
}

// Runs `body` on a thread of its own and waits for it.
void OnAThread(const std::function<void()>& body) {
    std::thread(body).join();
}

class OwnFileTableTest : public testing::Test {
protected:
    void SetUp() override {
        if (!shared_.reachable()) GTEST_SKIP() << "the system keeps threads in the shared table here";
    }
    platform::SharedFileTable shared_;
};

TEST_F(OwnFileTableTest, HoldsNoneOfTheProcesssFilesAndGivesNoneOfItsOwnToIt) {
    const int held = open("/etc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 3);
    int opened = -1;
    ino_t openedNames = 0;
    std::latch looked(1), checked(1);
    std::thread scanner([&] {
        platform::OwnFileTable table(&shared_);
        EXPECT_TRUE(table.own());
        EXPECT_EQ(Names(held), 0u) << "a copy of the process's descriptor stays open";
        EXPECT_NE(Names(STDERR_FILENO), 0u);
        opened = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        openedNames = Names(opened);
        looked.count_down();
        checked.wait();
        close(opened);
    });
    looked.wait();
    EXPECT_NE(Names(opened), openedNames) << "what the thread opened is in the process's table";
    checked.count_down();
    scanner.join();
    EXPECT_EQ(Names(held), InodeOf("/etc"));
    close(held);
}

// A folder is copied once while it is asked for, and its copy closed when another is.
TEST_F(OwnFileTableTest, CopiesEachFolderOfTheSharedTableOnceWhileItIsAskedFor) {
    const int etc = open("/etc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int root = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(etc, 0);
    ASSERT_GE(root, 0);
    OnAThread([&] {
        platform::OwnFileTable table(&shared_);
        const int etcCopy = table.folder(1, etc);
        EXPECT_EQ(Names(etcCopy), InodeOf("/etc"));
        EXPECT_EQ(table.folder(1, etc), etcCopy);
        // The same number under another key is another folder: the walk closed one and
        // opened the next, which the system gave the freed number.
        const int rootCopy = table.folder(2, root);
        EXPECT_EQ(Names(rootCopy), InodeOf("/"));
        EXPECT_NE(Names(etcCopy), InodeOf("/etc")) << "the folder left behind stays open";
        EXPECT_EQ(Names(table.folder(3, etc)), InodeOf("/etc"));
    });
    close(etc);
    close(root);
}

TEST(SharedFileTableUse, WithoutTheSharedTableAThreadWorksInIt) {
    const int etc = open("/etc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(etc, 0);
    OnAThread([&] {
        platform::OwnFileTable table(nullptr);
        EXPECT_FALSE(table.own());
        EXPECT_EQ(table.folder(1, etc), etc);
        EXPECT_EQ(Names(etc), InodeOf("/etc"));
    });
    EXPECT_EQ(Names(etc), InodeOf("/etc")) << "a thread in the shared table closed the folder";
    close(etc);
}

} // namespace
