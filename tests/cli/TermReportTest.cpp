// trawlix-search --term-report: a row per line of the term list, written as the
// results file is written, never over the terms or the results.
#include "RunSearch.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Two files and a term list small enough to count by hand: alpha is in both files, beta and the
// bytes FF FE in one each, gamma in neither. Those two bytes are not valid UTF-8 and have to come
// back unchanged in the report.
class TermReport : public testing::Test {
protected:
    void SetUp() override {
        folder_.write("data/a.txt", "alpha beta\nAlpha\n");
        folder_.write("data/b.txt", "x\n\xFF\xFE alpha\n");
        // Six lines make five rows: the empty one gets none, while ALPHA, which differs from alpha
        // only in case, keeps a row of its own with the same counts.
        folder_.write("terms.txt", "alpha\ngamma\n\nbeta\n\xFF\xFE\nALPHA\n");
    }
    std::string path(const std::string& relative) const { return folder_.path() + "/" + relative; }
    Outcome search(std::vector<std::string> args) const {
        args.insert(args.begin(), {"-f", path("terms.txt")});
        args.push_back(path("data"));
        // The run starts inside the folder, so that a relative name in args, such as out.txt, is
        // resolved there.
        return RunSearch(args, {.cwd = folder_.path()});
    }
    TestFolder folder_;
};

struct ReportCase {
    const char* name;
    std::vector<std::string> options;
    std::string report;
    friend void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }
};

class TermReportModes : public TermReport, public testing::WithParamInterface<ReportCase> {};

TEST_P(TermReportModes, HoldARowPerLineOfTheTermList) {
    std::vector<std::string> args = GetParam().options;
    args.insert(args.end(), {"-o", path("found.txt"), "--term-report", path("report.tsv")});
    const Outcome o = search(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(ReadFile(path("report.tsv")), GetParam().report);
    // Only gamma is missing; the empty line of the list does not count as a term.
    EXPECT_NE(o.err.find("\nTerms Not Found: 1\n"), std::string::npos) << o.err;
}

// With -s a line is credited to one term, here alpha, the first of the list. The two lines of
// a.txt and the last of b.txt all go to it, which makes 3; beta and FF FE are each found in one
// file and still have 0 lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermReportModes,
    testing::Values(ReportCase{"FoundTerms", {}, "term\tfiles\nalpha\t2\ngamma\t0\nbeta\t1\n\xFF\xFE\t1\nALPHA\t2\n"},
                    ReportCase{
                        "FoundText",
                        {"-s"},
                        "term\tfiles\tlines\nalpha\t2\t3\ngamma\t0\t0\nbeta\t1\t0\n\xFF\xFE\t1\t0\nALPHA\t2\t3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermReport, DashWritesItToStandardOutputWhenTheResultsGoToAFile) {
    const Outcome o = search({"-q", "-o", path("found.txt"), "--term-report", "-"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "term\tfiles\nalpha\t2\ngamma\t0\nbeta\t1\n\xFF\xFE\t1\nALPHA\t2\n");
    EXPECT_NE(ReadFile(path("found.txt")).find("Found: \"BETA\""), std::string::npos);
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* says;
    friend void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }
};

class TermReportRefusals : public TermReport, public testing::WithParamInterface<Refusal> {};

TEST_P(TermReportRefusals, EndBeforeAnythingIsSearchedAndTouchNothing) {
    folder_.write("found.txt", "old results");
    ASSERT_EQ(symlink("found.txt", path("link-to-found").c_str()), 0);
    const Outcome o = search(GetParam().args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    // The results file is compared as well, since a run that opened it before checking the
    // report's name would have emptied it.
    EXPECT_EQ(ReadFile(path("found.txt")), "old results");
    EXPECT_EQ(ReadFile(path("terms.txt")), "alpha\ngamma\n\nbeta\n\xFF\xFE\nALPHA\n");
}

// The names are relative to the folder that search() runs in. The link case names the results file
// by a second path, so comparing the text of the two names would not be enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermReportRefusals,
    testing::Values(
        Refusal{"DashWithoutAResultsFile", {"--term-report", "-"}, "name a results file with -o"},
        Refusal{"DashAlongWithTheSkippedList",
                {"-o", "out.txt", "--term-report", "-", "--skipped", "-"},
                "would both write to standard output"},
        Refusal{"TheTermsFile", {"-o", "out.txt", "--term-report", "terms.txt"}, "is the terms file"},
        Refusal{"TheResultsFile", {"-o", "found.txt", "--term-report", "found.txt"}, "is the results file"},
        Refusal{"TheResultsFileByALink", {"-o", "found.txt", "--term-report", "link-to-found"}, "is the results file"},
        Refusal{"NoSuchFolder",
                {"-o", "out.txt", "--term-report", "no/such/report.tsv"},
                "cannot create the term report no/such/report.tsv: No such file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermReport, IsWrittenThroughALinkAndNeverSearchedItself) {
    // Inside the searched folder, holding every term: searched, it would change the counts.
    folder_.write("data/target.tsv", "alpha gamma beta");
    ASSERT_EQ(symlink("data/target.tsv", path("report-link").c_str()), 0);
    const Outcome o = search({"-q", "-o", path("found.txt"), "--term-report", path("report-link")});
    EXPECT_EQ(o.status, 0) << o.err;
    struct stat st {};
    // lstat looks at the link itself: a report written to a new file and renamed over this path
    // would have replaced the link with a regular file.
    ASSERT_EQ(lstat(path("report-link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Had target.tsv been searched, alpha would stand at 3, gamma at 1 and beta at 2.
    EXPECT_EQ(ReadFile(path("data/target.tsv")), "term\tfiles\nalpha\t2\ngamma\t0\nbeta\t1\n\xFF\xFE\t1\nALPHA\t2\n");
}

TEST_F(TermReport, IsLeftAsItWasWhenNothingIsSearched) {
    folder_.write("report.tsv", "old report");
    // The mask fits neither a.txt nor b.txt, so the run ends without counts to write, and the old
    // report must not have been emptied by then.
    const Outcome o = search({"-m", "*.doc", "-o", path("found.txt"), "--term-report", path("report.tsv")});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(ReadFile(path("report.tsv")), "old report");
}

TEST_F(TermReport, AFailedWriteEndsWithStatusTwo) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    // /dev/full can be opened but refuses each write for lack of space, so this reaches the
    // failure of writing, not that of creating the file.
    const Outcome o = search({"-o", path("found.txt"), "--term-report", "/dev/full"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("cannot write the term report /dev/full: No space left on device"), std::string::npos)
        << o.err;
}

// What the results file holds of each term, counted from its text: the entries that
// name it (its files) and, with found text, the entries holding any line (every file
// holds both terms) and the line records of each.
std::string ReportOfResults(const std::string& results, bool foundText) {
    int64_t entries = 0, alpha = 0, beta = 0;
    size_t at = 0;
    // Takes only lines closed by CR LF; text after the last one is not counted.
    for (size_t end; (end = results.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = results.substr(at, end - at);
        if (line == " ") ++entries;
        // A heading ends with a quote and a path with .txt, so ends_with meets just the lines of
        // found text, which end in the bare term.
        if (line == "  Found: \"ALPHA\"" || (foundText && line.ends_with("alpha"))) ++alpha;
        if (line == "  Found: \"BETA\"" || (foundText && line.ends_with("beta"))) ++beta;
    }
    if (!foundText) return "term\tfiles\nalpha\t" + std::to_string(alpha) + "\nbeta\t" + std::to_string(beta) + "\n";
    return "term\tfiles\tlines\nalpha\t" + std::to_string(entries) + "\t" + std::to_string(alpha) + "\nbeta\t" +
           std::to_string(entries) + "\t" + std::to_string(beta) + "\n";
}

// A write that fails part-way (a size limit, as a full disk) cuts the results back to
// their last whole record; the counts are of those records, not of what was found.
TEST(TermReportAfterAFailedWrite, CountsWhatTheResultsFileKeeps) {
    TestFolder folder;
    // Counting from 1000 gives every name the same length. Each file has three lines of alpha and
    // two of beta, so the two counts differ and a cut inside an entry shows in them.
    for (int i = 0; i < 600; ++i)
        folder.write("data/" + std::to_string(1000 + i) + ".txt", "alpha\nalpha\nbeta\nalpha\nbeta\n");
    for (const bool foundText : {false, true})
        for (const char* threads : {"1", "2"}) {
            SCOPED_TRACE(std::string(foundText ? "found text" : "found terms") + ", threads " + threads);
            const std::string results = folder.path() + "/found.txt", report = folder.path() + "/report.tsv";
            std::vector<std::string> args = {"-q", "-j", threads, "-e", "alpha", "-e", "beta", "-o", results};
            if (foundText) args.push_back("-s");
            args.insert(args.end(), {"--term-report", report, folder.path() + "/data"});
            RunOptions options;
            options.fileSizeLimit = 30000; // a fraction of the results; the report fits
            const Outcome o = RunSearch(args, options);
            EXPECT_EQ(o.status, 2) << o.err;
            const std::string written = ReadFile(results);
            ASSERT_LE(written.size(), 30000u);
            // The lower bound rules out results cut back to nothing or nearly so, where matching
            // counts would prove little.
            ASSERT_GT(written.size(), 15000u);
            // The expected report is worked out from the text that was kept, so the check holds
            // wherever the cut falls.
            EXPECT_EQ(ReadFile(report), ReportOfResults(written, foundText));
        }
}

} // namespace
