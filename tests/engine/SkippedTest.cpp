// What a search leaves out: every file and folder it could not read, with its reason,
// in the results' order whatever the number of threads.
#include "RunAsNobody.h"
#include "SkipLines.h"
#include "TestFolder.h"
#include "readers/PdfFixture.h"

#include "engine/FileScanner.h"
#include "engine/SearchEngine.h"
#include "engine/SkipListWriter.h"
#include "engine/TermSet.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

struct Skipped {
    std::string lines;
    engine::SkipCounts counts;
};

// Gathers what was left out through the sink and through the result's own counts, so a test can
// hold one against the other. The results themselves go to /dev/null.
Skipped SearchSkipping(const std::string& folder, bool showFoundText, unsigned threads, bool documents = false) {
    SkipLines collect;
    engine::SearchOptions options;
    options.folder = folder;
    options.termsText = "needle";
    options.searchSubFolders = true;
    options.showFoundText = showFoundText;
    options.threads = threads;
    options.documents = documents;
    options.resultsFile = "/dev/null";
    options.skipped = &collect;
    options.totals = engine::SearchOptions::Totals::CountWhileSearching;
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    return {collect.lines, result.skipped};
}

// False as well when statfs fails, so a machine without /proc takes the same path as one where it
// is something else.
bool IsProc(const char* path) {
    struct statfs fs {};
    return statfs(path, &fs) == 0 && fs.f_type == 0x9fa0; // PROC_SUPER_MAGIC
}

// The scanner's reason for one file, opened by name in `folder`.
std::optional<engine::SkipReason> ScanReason(const std::string& folder, const std::string& name) {
    auto terms = engine::TermSet::Prepare({"needle"}, false, {});
    engine::FileScanner scanner(*terms);
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<uint32_t> found;
    std::vector<engine::MemberTerms> members;
    const engine::FileScanner::Report report = scanner.findTerms(dirFd, name, found, members, {});
    close(dirFd);
    return report.skip;
}

TEST(SkippedFiles, ScannerNamesWhyAFileWasNotRead) {
    TestFolder folder;
    folder.write("plain.txt", "needle");
    folder.mkdir("now-a-folder.txt");
    // Nothing opens this fifo for writing, so a plain blocking open for reading would hang the
    // test instead of giving a reason.
    ASSERT_EQ(mkfifo((folder.path() + "/now-a-fifo.txt").c_str(), 0644), 0);
    struct Case {
        const char* name;
        std::optional<engine::SkipReason> reason;
    };
    // The scanner is handed names as a listing would have given them, while the disk holds
    // something else by then: gone.txt was never made, and the other two are no regular files.
    const Case cases[] = {
        {"plain.txt", std::nullopt},
        {"gone.txt", engine::SkipReason::Vanished},
        {"now-a-folder.txt", engine::SkipReason::ChangedType},
        {"now-a-fifo.txt", engine::SkipReason::ChangedType},
    };
    for (const Case& c : cases) EXPECT_EQ(ScanReason(folder.path(), c.name), c.reason) << c.name;
}

TEST(SkippedFiles, ScannerNamesAFileItMayNotRead) {
    TestFolder folder;
    // Others may enter the folder, so the refusal seen as "nobody" comes from the mode of
    // locked.txt and not from the folder around it.
    chmod(folder.path().c_str(), 0755);
    folder.write("locked.txt", "needle");
    chmod((folder.path() + "/locked.txt").c_str(), 0);
    // 0 stands for the expected reason and 1 for anything else, as RunAsNobody hands back only an
    // int.
    const auto denied = [&] {
        return ScanReason(folder.path(), "locked.txt") == engine::SkipReason::PermissionDenied ? 0 : 1;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(denied(), 0);
        return;
    }
    // Permissions do not keep root out: read as an ordinary user.
    const std::optional<int> asNobody = RunAsNobody(denied);
    if (!asNobody) GTEST_SKIP() << "running as root and cannot read as user 'nobody'";
    EXPECT_EQ(*asNobody, 0);
}

// A tree with something of every kind left out, between files that are read.
class SkippedTree : public testing::Test {
protected:
    void SetUp() override {
        // Modes are set outright, whatever the umask: "nobody" must reach everything except the
        // entries locked on purpose, or more lines than expected would appear.
        chmod(folder_.path().c_str(), 0755);
        for (const char* name : {"a/locked.txt", "a/open.txt", "b/x.txt", "c/x.txt", "z.txt", "zz.txt"})
            folder_.write(name, "a needle");
        for (const char* name : {"a", "c"}) chmod(p(name).c_str(), 0755);
        chmod(p("a/locked.txt").c_str(), 0);
        chmod(p("zz.txt").c_str(), 0);
        // Closed only after b/x.txt is written, since an ordinary user could not create a file in
        // it afterwards. The folder gives one line of its own, and the file inside, never seen,
        // gives none.
        chmod(p("b").c_str(), 0);
        for (const char* name : {"a/open.txt", "c/x.txt", "z.txt"}) chmod(p(name).c_str(), 0644);
        // Links to folders are followed: one into a kernel file system is left out.
        withProc_ = IsProc("/proc") && symlink("/proc", p("c/proc").c_str()) == 0;
    }
    std::string p(const std::string& relative) const { return folder_.path() + "/" + relative; }
    // Folders end in a slash, files do not. The files that can be read, such as z.txt just before
    // zz.txt, must not show up.
    std::string expected() const {
        return p("a/locked.txt") + "\tpermission denied\n" + p("b/") + "\tfolder not listed\n" +
               (withProc_ ? p("c/proc/") + "\tkernel file system\n" : "") + p("zz.txt") + "\tpermission denied\n";
    }
    // Runs `check` where permissions hold: as "nobody" when the test runs as root.
    void asOrdinaryUser(const std::function<int()>& check) {
        if (geteuid() != 0) {
            EXPECT_EQ(check(), 0);
            return;
        }
        const std::optional<int> result = RunAsNobody(check);
        // GTEST_SKIP returns from this helper only, so a test should have nothing left to do after
        // calling it.
        if (!result) GTEST_SKIP() << "running as root and cannot search as user 'nobody'";
        EXPECT_EQ(*result, 0);
    }

    TestFolder folder_;
    // Set when c/proc really leads to a kernel file system; it adds one line to expected() and one
    // to the total.
    bool withProc_ = false;
};

TEST_F(SkippedTree, EveryReasonInTheResultsOrderInBothModesWhateverTheThreads) {
    asOrdinaryUser([this] {
        // The check is judged by its int alone, so mismatches among the six runs are printed and
        // counted here instead of being raised as EXPECT failures.
        int failures = 0;
        for (const bool showFoundText : {false, true}) {
            for (const unsigned threads : {1u, 2u, 8u}) {
                // Two files are denied (a/locked.txt, zz.txt) and one folder is not listed (b/),
                // which makes 3; withProc_ counts as 1 when true, which makes 4.
                const Skipped s = SearchSkipping(folder_.path(), showFoundText, threads);
                if (s.lines == expected() && s.counts.of(engine::SkipReason::PermissionDenied) == 2 &&
                    s.counts.of(engine::SkipReason::FolderNotListed) == 1 && s.counts.total() == 3 + withProc_)
                    continue;
                std::fprintf(stderr, "found text %d, %u threads:\n%s", showFoundText, threads, s.lines.c_str());
                ++failures;
            }
        }
        return failures;
    });
}

// A damaged document is listed as such, one that gave no text as read as bytes only.
TEST(SkippedFiles, ADocumentReadOnlyAsBytesIsListedWhenDocumentsAreSearched) {
    TestFolder folder;
    // Starts like a PDF but has no PDF structure after the header, which gives "damaged";
    // empty.pdf is well formed, so it must get the other reason.
    folder.write("bad.pdf", "%PDF-1.4\nnot a pdf, but a needle\n");
    folder.write("empty.pdf", MakePdf({{}}));
    folder.write("plain.txt", "a needle");
    for (const bool showFoundText : {false, true}) {
        const Skipped asked = SearchSkipping(folder.path(), showFoundText, 2, true);
        EXPECT_EQ(asked.lines,
                  folder.path() + "/bad.pdf\tdamaged\n" + folder.path() + "/empty.pdf\tread as bytes only\n")
            << "found text " << showFoundText;
        EXPECT_EQ(asked.counts.of(engine::SkipReason::Damaged), 1);
        EXPECT_EQ(asked.counts.of(engine::SkipReason::BytesOnly), 1);
        // Without documents nothing was meant to be read as one.
        EXPECT_EQ(SearchSkipping(folder.path(), showFoundText, 2).lines, "");
    }
}

TEST(SkippedFiles, KernelFileSystemAsTheStartFolderIsReported) {
    if (!IsProc("/proc")) GTEST_SKIP() << "no /proc here";
    // The start folder is checked like one met on the way: a single line for it, with the slash
    // added, and nothing from below it.
    const Skipped s = SearchSkipping("/proc", false, 1);
    EXPECT_EQ(s.lines, "/proc/\tkernel file system\n");
    EXPECT_EQ(s.counts.of(engine::SkipReason::KernelFileSystem), 1);
}

TEST(SkipListWriter, WritesLinesWholeAndStopsAtTheFirstFailedWrite) {
    std::string out;
    int calls = 0;
    // Takes the first write and fails every later one with a known errno, like a disk that has
    // filled up.
    engine::SkipListWriter writer([&](std::string_view bytes) {
        if (++calls > 1) {
            errno = ENOSPC;
            return false;
        }
        out.append(bytes);
        return true;
    });
    writer.skipped("/t/new\nline.txt", engine::SkipReason::Vanished);
    writer.skipped("/t/bad-\xFF.txt", engine::SkipReason::ReadError);
    // Both lines must have come in one write, as a second call would already have failed: entries
    // are held back until the flush.
    EXPECT_TRUE(writer.flush());
    // A newline in a name becomes "?" so that an entry stays on one line, while a byte that is not
    // valid UTF-8 is kept as it is.
    EXPECT_EQ(out, "/t/new?line.txt\tvanished\n/t/bad-\xFF.txt\tread error\n");
    writer.skipped("/t/more.txt", engine::SkipReason::Vanished);
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(writer.error(), ENOSPC);
    // The third entry is counted although its line was never written: counts follow what was
    // reported, not what reached the output.
    EXPECT_EQ(writer.counts().total(), 3);
}

} // namespace
