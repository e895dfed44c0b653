// trawlix-search's reports when their file stops growing part way (a full disk; here a
// size limit, "ulimit -f", which is one to the program): the report ends with whole
// lines and the run ends with status 2. (The results file's own case is in
// OutputFileTest.) Each of its files in a folder the user may not write, and on a full
// disk: status 2 and the system's reason.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimit = 50000;

struct ReportCase {
    const char* name;
    const char* option;
    const char* role; // how the run names the file
    friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

// A tree whose list of what was left out and whose term report each outgrow the limit
// (many links into /proc, a line each; many terms, a row each), while the results stay
// small.
class ReportOnAFullDisk : public testing::TestWithParam<ReportCase> {
protected:
    void SetUp() override {
        struct statfs fs {};
        if (statfs("/proc", &fs) != 0 || fs.f_type != 0x9fa0) GTEST_SKIP() << "no /proc here";
        std::string terms = "needle\n";
        for (int i = 0; i < 3000; ++i) terms += "absent-term-" + std::to_string(i) + "-of-a-long-list\n";
        folder_.write("terms.txt", terms);
        folder_.write("data/a.txt", "a needle\n");
        const std::string padding(60, 'p');
        for (int i = 0; i < 1000; ++i) {
            const std::string link = data() + "/proc-" + std::to_string(i) + padding;
            ASSERT_EQ(symlink("/proc", link.c_str()), 0);
        }
    }
    std::string data() const { return folder_.path() + "/data"; }
    std::string path(const std::string& name) const { return folder_.path() + "/" + name; }
    Outcome Search(const RunOptions& options) const {
        return RunSearch({"-q", "-r", "-f", path("terms.txt"), "-o", path("found.txt"), GetParam().option,
                          path("report.txt"), data()},
                         options);
    }
    TestFolder folder_;
};

TEST_P(ReportOnAFullDisk, EndsWithWholeLinesAndStatusTwo) {
    const Outcome roomy = Search({.timeoutMs = 300000});
    ASSERT_EQ(roomy.status, 0) << roomy.err;
    const std::string whole = ReadFile(path("report.txt"));
    ASSERT_GT(whole.size(), 2 * kLimit);
    ASSERT_LT(ReadFile(path("found.txt")).size(), kLimit);

    // The system's signal for a file past the limit killed the program mid-line.
    const Outcome full = Search({.fileSizeLimit = kLimit, .timeoutMs = 300000});
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_NE(full.err.find(std::string("cannot write the ") + GetParam().role), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
    const std::string cut = ReadFile(path("report.txt"));
    EXPECT_TRUE(cut.empty() || cut.back() == '\n') << "ends with a cut line: ..." << cut.substr(cut.size() - 40);
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LE(cut.size(), kLimit);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << "not what a run with room writes";
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportOnAFullDisk,
                         testing::Values(ReportCase{"skippedList", "--skipped", "skipped list"},
                                         ReportCase{"termReport", "--term-report", "term report"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProgramFileCase {
    const char* name;
    const char* option;
    const char* message; // the start of what the run says
    friend void PrintTo(const ProgramFileCase& c, std::ostream* out) { *out << c.name; }
};

// A search of `data` that writes the file `option` names to `target`; the results, when
// they are not that file, go to `results`.
std::vector<std::string> SearchWriting(const std::string& option, const std::string& target, const std::string& results,
                                       const std::string& data) {
    std::vector<std::string> args = {"-e", "needle", "-r", "-o", option == "-o" ? target : results};
    if (option != "-o") args.insert(args.end(), {option, target});
    args.push_back(data);
    return args;
}

class FileInAFolderTheUserCannotWrite : public testing::TestWithParam<ProgramFileCase> {};

TEST_P(FileInAFolderTheUserCannotWrite, IsRefusedWithTheSystemsReason) {
    const std::optional<uid_t> nobody = NobodyWhoCanRunTheSearch();
    if (geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and a user 'nobody' who can run the search";
    TestFolder folder;
    folder.write("data/a.txt", "a needle\n");
    const std::string locked = folder.mkdir("locked");
    chmod(folder.path().c_str(), 0755);
    chmod((folder.path() + "/data").c_str(), 0755);
    chmod((folder.path() + "/data/a.txt").c_str(), 0644);
    chmod(locked.c_str(), 0555);
    const std::string target = locked + "/out.txt";
    RunOptions options;
    options.uid = *nobody;
    const Outcome o =
        RunSearch(SearchWriting(GetParam().option, target, "/dev/null", folder.path() + "/data"), options);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(std::string(GetParam().message) + " " + target + ": Permission denied"), std::string::npos)
        << o.err;
    EXPECT_NE(access(target.c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FileInAFolderTheUserCannotWrite,
                         testing::Values(ProgramFileCase{"results", "-o", "cannot create the output file"},
                                         ProgramFileCase{"skippedList", "--skipped", "cannot create the skipped list"},
                                         ProgramFileCase{"termReport", "--term-report",
                                                         "cannot create the term report"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the program's files on a full disk (the machine's /dev/full, which fails every
// write with ENOSPC): status 2 and the system's reason.
class FileOnAFullDisk : public testing::TestWithParam<ProgramFileCase> {};

TEST_P(FileOnAFullDisk, EndsWithStatusTwoSayingWhy) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    TestFolder folder;
    folder.write("data/a.txt", "a needle\n");
    // Something for the skipped list to hold: a folder of a kernel file system.
    ASSERT_EQ(symlink("/proc", (folder.path() + "/data/proc").c_str()), 0);
    const Outcome o =
        RunSearch(SearchWriting(GetParam().option, "/dev/full", folder.path() + "/found.txt", folder.path() + "/data"),
                  {.timeoutMs = 60000});
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(std::string(GetParam().message) + " /dev/full: No space left on device"), std::string::npos)
        << o.err;
}

INSTANTIATE_TEST_SUITE_P(Files, FileOnAFullDisk,
                         testing::Values(ProgramFileCase{"results", "-o", "cannot write the results file"},
                                         ProgramFileCase{"skippedList", "--skipped", "cannot write the skipped list"},
                                         ProgramFileCase{"termReport", "--term-report",
                                                         "cannot write the term report"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
