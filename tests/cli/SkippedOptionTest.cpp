// trawlix-search --skipped: the list of what the search could not read, where it goes
// and what it refuses to overwrite.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// A tree with a link into /proc, which every search leaves out whoever runs it.
class SkippedOption : public testing::Test {
protected:
    void SetUp() override {
        struct statfs fs {};
        // A folder named /proc is not enough: its file system type has to match too, since the
        // expected reason speaks of a kernel file system.
        if (statfs("/proc", &fs) != 0 || fs.f_type != 0x9fa0) GTEST_SKIP() << "no /proc here";
        // The last test may run the search as the user nobody, who must reach everything here
        // except what that test locks itself.
        chmod(folder_.path().c_str(), 0755);
        folder_.write("data/a.txt", "a needle");
        chmod(data().c_str(), 0755);
        chmod((data() + "/a.txt").c_str(), 0644);
        ASSERT_EQ(symlink("/proc", (data() + "/needle-proc").c_str()), 0);
    }
    std::string data() const { return folder_.path() + "/data"; }
    std::string procLine() const { return data() + "/needle-proc/\tkernel file system\n"; }
    // One entry of the results, in lines ending with CR LF: a line of one blank, the path, then
    // the term in upper case, though it is given and stored in lower case.
    std::string found() const { return " \r\n" + data() + "/a.txt\r\n  Found: \"NEEDLE\"\r\n"; }
    TestFolder folder_;
};

TEST_F(SkippedOption, WritesTheListAndCountsItInTheSummary) {
    const std::string list = folder_.path() + "/skipped.txt";
    const Outcome o = RunSearch({"-r", "-e", "needle", "--skipped", list, data()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, found());
    EXPECT_EQ(ReadFile(list), procLine());
    EXPECT_NE(o.err.find("Total Found: 1\nFiles Skipped: 1\n"), std::string::npos) << o.err;
}

TEST_F(SkippedOption, DashWritesTheListToStandardOutputOnlyWhenTheResultsHaveAFile) {
    const std::string results = folder_.path() + "/found.txt";
    const Outcome o = RunSearch({"-q", "-r", "-e", "needle", "-o", results, "--skipped", "-", data()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, procLine());
    EXPECT_EQ(ReadFile(results), found());

    // Without -o the results already go to standard output, so the list may not share it; the
    // refusal has to come before a byte is written there.
    const Outcome clash = RunSearch({"-q", "-r", "-e", "needle", "--skipped", "-", data()});
    EXPECT_EQ(clash.status, 2);
    EXPECT_EQ(clash.out, "");
    EXPECT_NE(clash.err.find("-o"), std::string::npos) << clash.err;
}

TEST_F(SkippedOption, NeverOverwritesTheResultsOrTheTermsFile) {
    const std::string terms = folder_.write("terms.txt", "needle\n");
    const std::string results = folder_.write("found.txt", "old results");
    const std::string link = folder_.path() + "/link-to-terms";
    // The terms file under another path: comparing the names as given would miss that both are one
    // file.
    ASSERT_EQ(symlink(terms.c_str(), link.c_str()), 0);
    struct Case {
        std::vector<std::string> extra;
        const char* named; // what the refusal calls it
    };
    const Case cases[] = {
        {{"-o", results, "--skipped", results}, "results"},
        {{"-o", results, "--skipped", link}, "terms"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-q", "-r", "-f", terms};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.push_back(data());
        const Outcome o = RunSearch(args);
        EXPECT_EQ(o.status, 2) << c.named;
        EXPECT_NE(o.err.find(std::string("is the ") + c.named + " file"), std::string::npos) << o.err;
        // Both files are read back in both cases: -o may well name the results file, yet it must
        // not have been emptied before the refusal.
        EXPECT_EQ(ReadFile(terms), "needle\n");
        EXPECT_EQ(ReadFile(results), "old results");
    }
}

TEST_F(SkippedOption, AnOldListIsEmptiedWhenNothingIsLeftOut) {
    const std::string list = folder_.write("skipped.txt", "stale\tvanished\n");
    // Without -r the link to /proc is not followed as a subfolder, and it does not count as
    // skipped either.
    const Outcome o = RunSearch({"-e", "needle", "--skipped", list, data()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(list), "");
    // Nothing left out and every term found: the summary says so in numbers.
    EXPECT_NE(o.err.find("Files Skipped: 0\nTerms Not Found: 0\n"), std::string::npos) << o.err;
}

TEST_F(SkippedOption, TheListInsideTheSearchedTreeIsNeverSearched) {
    // Its old text and its new lines both hold the term.
    const std::string list = folder_.write("data/list.txt", "needle");
    // The second round meets a list that already holds the line of the first. Were it searched, it
    // would add an entry of its own to the output.
    for (const char* threads : {"1", "4"}) {
        const Outcome o = RunSearch({"-q", "-r", "-j", threads, "-e", "needle", "--skipped", list, data()});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, found());
        EXPECT_EQ(ReadFile(list), procLine());
    }
}

TEST_F(SkippedOption, UnreadableFileAndFolderAreListedWithTheirReasons) {
    folder_.write("data/locked.txt", "needle");
    folder_.write("data/closed/x.txt", "needle");
    // The modes are taken away only after both files are written: an ordinary user could not
    // create x.txt in a closed folder.
    chmod((data() + "/locked.txt").c_str(), 0);
    chmod((data() + "/closed").c_str(), 0);
    RunOptions options;
    if (geteuid() == 0) {
        // Root reads everything: run the search as an ordinary user instead.
        const std::optional<uid_t> nobody = NobodyWhoCanRunTheSearch();
        if (!nobody) GTEST_SKIP() << "running as root and user 'nobody' cannot run the search";
        options.uid = *nobody;
    }
    // The list may have standard output only if the results go elsewhere, and /dev/null can be
    // opened by an ordinary user too.
    const Outcome o = RunSearch({"-r", "-e", "needle", "-o", "/dev/null", "--skipped", "-", data()}, options);
    EXPECT_EQ(o.status, 0) << o.err;
    // Subfolders come before the files of their folder, as in the results.
    EXPECT_EQ(o.out,
              data() + "/closed/\tfolder not listed\n" + procLine() + data() + "/locked.txt\tpermission denied\n");
    // The closed folder counts once and x.txt inside it not at all; with the link and locked.txt
    // that makes 3.
    EXPECT_NE(o.err.find("Files Skipped: 3\n"), std::string::npos) << o.err;
}

} // namespace
