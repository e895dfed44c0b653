// trawlix-search with several paths: one search per path, in the order given, into
// one results file, with the summary, the skipped list and the term report counted
// over them all.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/vfs.h>
#include <unistd.h>

namespace {

class SeveralPaths : public testing::Test {
protected:
    void SetUp() override {
        folder_.write("data/a.txt", "alpha\nbeta gamma\n");
        folder_.write("data/sub/b.log", "Gamma ray\n");
        folder_.write("other/c.txt", "gamma\n");
    }
    std::string path(const std::string& relative) const { return folder_.path() + "/" + relative; }
    static std::string Found(const std::string& file, const char* term) {
        return " \r\n" + file + "\r\n  Found: \"" + term + "\"\r\n";
    }
    TestFolder folder_;
};

struct PathsCase {
    const char* name;
    std::vector<std::string> args; // relative to the test's folder
    int status;
    std::vector<std::pair<const char*, const char*>> found; // file, term: the results in order
    const char* says;                                       // on standard error; "" for nothing
    friend void PrintTo(const PathsCase& c, std::ostream* out) { *out << c.name; }
};

class SeveralPathsCases : public SeveralPaths, public testing::WithParamInterface<PathsCase> {};

TEST_P(SeveralPathsCases, AreSearchedInTheOrderGivenIntoOneResultsFile) {
    const PathsCase& c = GetParam();
    const Outcome o = RunSearch(c.args, {.cwd = folder_.path()});
    EXPECT_EQ(o.status, c.status) << o.err;
    std::string results;
    for (const auto& [file, term] : c.found) results += Found(path(file), term);
    EXPECT_EQ(o.out, results);
    if (*c.says) {
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeveralPathsCases,
    testing::Values(
        PathsCase{"TwoFolders",
                  {"-q", "-e", "gamma", "other", "data"},
                  0,
                  {{"other/c.txt", "GAMMA"}, {"data/a.txt", "GAMMA"}},
                  ""},
        PathsCase{"TheOtherWayRound",
                  {"-q", "-e", "gamma", "data", "other"},
                  0,
                  {{"data/a.txt", "GAMMA"}, {"other/c.txt", "GAMMA"}},
                  ""},
        PathsCase{"FileThenFolderWithSubfolders",
                  {"-q", "-r", "-e", "gamma", "data/sub/b.log", "data"},
                  0,
                  {{"data/sub/b.log", "GAMMA"}, {"data/sub/b.log", "GAMMA"}, {"data/a.txt", "GAMMA"}},
                  ""},
        PathsCase{"FoundInOneOnly", {"-e", "alpha", "other", "data"}, 0, {{"data/a.txt", "ALPHA"}}, "Total Found: 1\n"},
        PathsCase{"FoundInNone", {"-e", "zebra", "other", "data"}, 1, {}, "No search terms were found."},
        PathsCase{"OneWithoutFilesForTheMask",
                  {"-q", "-m", "*.log", "-e", "gamma", "other", "data/sub"},
                  0,
                  {{"data/sub/b.log", "GAMMA"}},
                  ""},
        PathsCase{"NoneWithFilesForTheMask", {"-e", "gamma", "-m", "*.doc", "other", "data"}, 2, {}, "No files found"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that cannot be searched ends the run before any is searched: each such path
// is named, and the results file is left as it was.
TEST_F(SeveralPaths, AnyPathThatCannotBeSearchedStopsTheRunBeforeItStarts) {
    const std::string output = folder_.write("found.txt", "old results");
    const Outcome o = RunSearch({"-e", "gamma", "-o", output, "data", "missing", "other", "/dev/null", "gone"},
                                {.cwd = folder_.path()});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "trawlix-search: " + path("missing") + " does not exist\n" +
                         "trawlix-search: /dev/null is a character device, neither a file nor a folder\n" +
                         "trawlix-search: " + path("gone") + " does not exist\n");
    EXPECT_EQ(ReadFile(output), "old results");
}

// The skipped list holds each path's entries in turn, and the summary and the term
// report count over all the paths: a term is found when any path holds it.
TEST_F(SeveralPaths, SummarySkippedListAndTermReportCountOverAllThePaths) {
    struct statfs fs {};
    if (statfs("/proc", &fs) != 0 || fs.f_type != 0x9fa0) GTEST_SKIP() << "no /proc here";
    ASSERT_EQ(symlink("/proc", path("data/proc").c_str()), 0);
    ASSERT_EQ(symlink("/proc", path("other/proc").c_str()), 0);
    const Outcome o = RunSearch({"-r", "-e", "gamma", "-e", "alpha", "-e", "zebra", "-o", "found.txt", "--skipped",
                                 "skipped.txt", "--term-report", "report.tsv", "other", "data"},
                                {.cwd = folder_.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(path("found.txt")), Found(path("other/c.txt"), "GAMMA") +
                                               Found(path("data/sub/b.log"), "GAMMA") +
                                               Found(path("data/a.txt"), "GAMMA") + Found(path("data/a.txt"), "ALPHA"));
    EXPECT_EQ(ReadFile(path("skipped.txt")),
              path("other/proc/") + "\tkernel file system\n" + path("data/proc/") + "\tkernel file system\n");
    EXPECT_EQ(ReadFile(path("report.tsv")), "term\tfiles\ngamma\t3\nalpha\t1\nzebra\t0\n");
    EXPECT_NE(
        o.err.find("Files Searched: 3\nBytes Searched: 33\nTotal Found: 4\nFiles Skipped: 2\nTerms Not Found: 1\n"),
        std::string::npos)
        << o.err;
}

} // namespace
