// trawlix-search on trees made to hurt: every case must end, with results that are
// right for what could be read, and with memory that does not grow with a file.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Entry(const std::string& path) {
    return " \r\n" + path + "\r\n  Found: \"NEEDLE\"\r\n";
}

// Memory no search may come near: a whole-file copy of the 1 GiB file would.
constexpr long kMemoryCeilingKb = 512 * 1024;

TEST(HostileTree, GigabyteWithoutALineEndKeepsMemoryBoundedInBothModes) {
    TestFolder folder;
    const std::string path = folder.path() + "/one-line.txt";
    {
        // Sparse: a gibibyte of NUL bytes that costs no disk, then the term at its end.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, off_t(1) << 30), 0);
        ASSERT_EQ(pwrite(fd, "needle!", 7, (off_t(1) << 30) - 7), 7);
        close(fd);
    }
    const Outcome off = RunSearch({"-q", "-e", "needle", folder.path()});
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(off.out, Entry(path));
    const Outcome on = RunSearch({"-q", "-s", "-e", "needle", folder.path()});
    EXPECT_EQ(on.status, 0);
    // The snippet: the hit and up to 100 characters (NUL bytes) before it.
    EXPECT_EQ(on.out, " \r\n" + path + "\r\n  Line: 1     " + std::string(100, '\0') + "needle!\r\n");
    RecordProperty("peak_memory_kb_found_terms", std::to_string(off.peakMemoryKb));
    RecordProperty("peak_memory_kb_found_text", std::to_string(on.peakMemoryKb));
    std::printf("peak memory on 1 GiB one-line file: %ld KB (found terms), %ld KB (found text)\n", off.peakMemoryKb,
                on.peakMemoryKb);
    EXPECT_LT(off.peakMemoryKb, kMemoryCeilingKb);
    EXPECT_LT(on.peakMemoryKb, kMemoryCeilingKb);
}

TEST(HostileTree, AwkwardNamesArriveWholeInThePathLines) {
    TestFolder folder;
    const std::vector<std::string> names = {"with space.txt",          "quote\"d'.txt",         "-leading-dash.txt",
                                            "semi;$(touch pwned).txt", "bad-\xFF\xFE-utf8.txt", "caf\xC3\xA9.txt"};
    for (const auto& n : names) folder.write("d/" + n, "a needle here");
    folder.write("d/new\nline.txt", "needle");
    const Outcome o = RunSearch({"-q", "-r", "-e", "needle", folder.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    for (const auto& n : names) EXPECT_NE(o.out.find(Entry(folder.path() + "/d/" + n)), std::string::npos) << n;
    // A line end in a name would split the entry; it is written as "?".
    EXPECT_NE(o.out.find(Entry(folder.path() + "/d/new?line.txt")), std::string::npos);
    EXPECT_FALSE(std::ifstream(folder.path() + "/pwned").good());
}

TEST(HostileTree, PathOf4000CharactersIsSearched) {
    TestFolder folder;
    std::string relative;
    while (folder.path().size() + relative.size() < 3900) relative += std::string(200, 'd') + "/";
    const std::string file = folder.write(relative + "deep.txt", "needle");
    ASSERT_GE(file.size(), 3900u);
    const Outcome o = RunSearch({"-q", "-r", "-e", "needle", folder.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Entry(file));
}

TEST(HostileTree, LinksToTheRootAndIntoACycleEndWhenStopped) {
    TestFolder folder;
    folder.write("a/x.txt", "needle");
    ASSERT_EQ(symlink("/", (folder.path() + "/a/root").c_str()), 0);
    ASSERT_EQ(symlink(folder.path().c_str(), (folder.path() + "/a/loop").c_str()), 0);
    // Following the link to "/" means searching the whole machine; Ctrl+C, sent while
    // the walk is out there, must end it at once, keeping what was found so far. A walk
    // over before it got out would end with nothing found.
    const Outcome o = RunSearch({"-q", "-r", "-m", "*.no-such-extension", "-e", "needle", folder.path()},
                                {.interruptOnce = OnceBeyond(folder.path(), "/"), .timeoutMs = 60000});
    EXPECT_FALSE(o.timedOut) << "Ctrl+C did not end the search";
    EXPECT_EQ(o.status, o.interrupted ? 130 : 1) << o.err;
    EXPECT_FALSE(o.signalled) << "the program did not catch Ctrl+C";
}

// A folder linked into /proc was left out, a file linked there was read.
TEST(HostileTree, FilesLinkedIntoAKernelFileSystemAreNotRead) {
    if (access("/proc/version", R_OK) != 0) GTEST_SKIP() << "no /proc here";
    TestFolder folder;
    const std::string plain = folder.write("b.txt", "Linux\n");
    ASSERT_EQ(symlink("/proc/version", (folder.path() + "/a.txt").c_str()), 0);
    ASSERT_EQ(symlink("/proc/self/status", (folder.path() + "/c.txt").c_str()), 0);
    const Outcome o = RunSearch({"-q", "-e", "linux", "-e", "name", folder.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, " \r\n" + plain + "\r\n  Found: \"LINUX\"\r\n");
}

TEST(HostileTree, FifoSocketAndNulFileDoNotHang) {
    TestFolder folder;
    folder.write("zeros.txt", std::string(1 << 20, '\0'));
    ASSERT_EQ(mkfifo((folder.path() + "/fifo.txt").c_str(), 0644), 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock = folder.path() + "/sock.txt";
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const Outcome o = RunSearch({"-e", "needle", folder.path()});
    close(s);
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("Files Searched: 1\n"), std::string::npos) << o.err;
}

// A FIFO as the terms file is what a shell's `-f <(...)` hands over: read to its end,
// as grep -f reads it, and searched with. (Without a writer it waits as grep does, and
// Ctrl+C ends that wait.)
TEST(HostileTree, FifoAsTheTermsFileIsReadToItsEnd) {
    TestFolder folder;
    folder.write("data/a.txt", "a needle\n");
    const std::string fifo = folder.path() + "/terms";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for writing waits for the search to open it for reading.
    std::thread writer([&fifo] {
        std::ofstream out(fifo);
        out << "needle\nabsent\n";
    });
    const Outcome o = RunSearch({"-f", fifo, "-o", folder.path() + "/found.txt", folder.path() + "/data"});
    writer.join();
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(folder.path() + "/found.txt"), Entry(folder.path() + "/data/a.txt"));
    EXPECT_NE(o.err.find("Terms Not Found: 1\n"), std::string::npos) << o.err;
}

TEST(HostileTree, UnreadableFileAndFolderAreLeftOut) {
    TestFolder folder;
    chmod(folder.path().c_str(), 0755);
    folder.write("open/x.txt", "needle");
    folder.write("closed/x.txt", "needle");
    folder.write("locked.txt", "needle");
    chmod((folder.path() + "/closed").c_str(), 0);
    chmod((folder.path() + "/locked.txt").c_str(), 0);
    RunOptions options;
    if (geteuid() == 0) {
        // Root reads everything: run the search as an ordinary user instead.
        const std::optional<uid_t> nobody = NobodyWhoCanRunTheSearch();
        if (!nobody) GTEST_SKIP() << "running as root and user 'nobody' cannot run the search";
        options.uid = *nobody;
        chmod((folder.path() + "/open").c_str(), 0755);
        chmod((folder.path() + "/open/x.txt").c_str(), 0644);
    }
    const Outcome o = RunSearch({"-q", "-r", "-e", "needle", folder.path()}, options);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, Entry(folder.path() + "/open/x.txt"));
}

TEST(HostileTree, FilesThatChangeWhileSearchedDoNotHang) {
    TestFolder folder;
    for (int i = 0; i < 50; ++i) folder.write("f" + std::to_string(i) + ".txt", std::string(200000, 'x') + "needle");
    std::atomic<bool> done{false};
    std::thread changer([&] {
        // Grow one file, shrink another, make others vanish and come back, until the search ends.
        for (int round = 0; !done; ++round) {
            std::ofstream(folder.path() + "/f0.txt", std::ios::app) << std::string(100000, 'y');
            truncate((folder.path() + "/f1.txt").c_str(), round % 2 ? 10 : 200000);
            const std::string gone = folder.path() + "/f" + std::to_string(2 + round % 48) + ".txt";
            unlink(gone.c_str());
            std::ofstream(gone) << "needle";
        }
    });
    RunOptions options;
    options.timeoutMs = 20000; // a few hundredths of a second when all is well
    const Outcome o = RunSearch({"-q", "-e", "needle", folder.path()}, options);
    done = true;
    changer.join();
    EXPECT_FALSE(o.timedOut) << "the search hung";
    EXPECT_TRUE(o.status == 0 || o.status == 1) << o.status << o.err;
}

} // namespace
