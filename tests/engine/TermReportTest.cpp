// The per-term counts a search hands back: files per line of the term list, and line
// records with found text, in list order and the same whatever the number of threads.
#include "TestFolder.h"
#include "readers/ArchiveFixture.h"

#include "engine/SearchEngine.h"
#include "engine/TermReport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Files = std::map<std::string, std::string>;

// One folder and one term list with the exact report they must give. The terms are the raw text of
// the list, so blank lines and line ends are part of a case.
struct CountCase {
    const char* name;
    Files files;
    std::string terms;
    bool caseSensitive;
    bool showFoundText;
    std::string expected; // the report's text
};

// Lets GoogleTest print a case by its name in a failure message rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const CountCase& c) {
    return out << c.name;
}

// The results file lies beside the folder, not in it, so it never becomes one of the files
// counted. It is removed before returning, as the counts come back in the result.
engine::SearchResult Search(const TestFolder& folder, const std::string& terms, bool caseSensitive, bool showFoundText,
                            unsigned threads) {
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = terms;
    options.searchSubFolders = true;
    options.caseSensitive = caseSensitive;
    options.showFoundText = showFoundText;
    options.threads = threads;
    options.resultsFile = folder.path() + ".found.txt";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    std::remove(options.resultsFile.c_str());
    return result;
}

class TermCounts : public testing::TestWithParam<CountCase> {};

// The same folder is searched with one thread and with four, and both must give the same text to
// the byte. The report is asserted first because the next line dereferences it.
TEST_P(TermCounts, CountEveryLineOfTheListInOrder) {
    const CountCase& c = GetParam();
    TestFolder folder;
    for (const auto& [name, content] : c.files) folder.write(name, content);
    for (const unsigned threads : {1u, 4u}) {
        const engine::SearchResult result = Search(folder, c.terms, c.caseSensitive, c.showFoundText, threads);
        ASSERT_TRUE(result.termReport) << threads << " threads";
        EXPECT_EQ(result.termReport->text(), c.expected) << threads << " threads";
    }
}

// Caseless, "alpha" is in both files and on three lines, hence 2 and 3. Case sensitive, each of
// alpha, Alpha and ALPHA is in one file on one line. "beta" shares its only line with an "alpha".
const Files kTwoFiles = {{"a.txt", "alpha beta\nAlpha\n"}, {"sub/b.txt", "x\nALPHA delta\n"}};

// Each line of the list gets its own row, even a repeat; lines of blanks get none, but the leading
// space of " delta" is part of the term. Where snippets overlap in these cases, the term listed
// first gets the record: in "beta alpha" that is alpha, so beta counts the file but no line there,
// and its one record comes from the line after the dots. In the last case 300 dots keep the second
// "ab" out of the first one's snippet, which gives two records for one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TermCounts,
    testing::Values(CountCase{"RepeatsAndATermInNoFile", kTwoFiles, "alpha\ngamma\nbeta\nalpha\n", false, false,
                              "term\tfiles\nalpha\t2\ngamma\t0\nbeta\t1\nalpha\t2\n"},
                    CountCase{"BlankLinesAreNoTerms", kTwoFiles, "beta\n\n   \r\n delta", false, false,
                              "term\tfiles\nbeta\t1\n delta\t1\n"},
                    CountCase{"CaseVariantsCaseless", kTwoFiles, "ALPHA\nalpha\nAlpha", false, false,
                              "term\tfiles\nALPHA\t2\nalpha\t2\nAlpha\t2\n"},
                    CountCase{"CaseVariantsCaseSensitive", kTwoFiles, "ALPHA\nalpha\nAlpha\naLPHA", true, false,
                              "term\tfiles\nALPHA\t1\nalpha\t1\nAlpha\t1\naLPHA\t0\n"},
                    CountCase{"FoundTextRepeatsAndATermInNoFile", kTwoFiles, "alpha\ngamma\nbeta\nalpha", false, true,
                              "term\tfiles\tlines\nalpha\t2\t3\ngamma\t0\t0\nbeta\t1\t0\nalpha\t2\t3\n"},
                    // A term under an earlier hit's snippet gets no record there, yet the file
                    // holds it; with a record elsewhere too, the file still counts once.
                    CountCase{
                        "FoundTextTermUnderAnEarlierSnippet",
                        {{"a.txt", "beta alpha\n" + std::string(250, '.') + " beta\n"}, {"b.txt", "alpha beta\n"}},
                        "alpha\nbeta\ngamma\nbeta",
                        false,
                        true,
                        "term\tfiles\tlines\nalpha\t2\t2\nbeta\t2\t1\ngamma\t0\t0\nbeta\t2\t1\n"},
                    CountCase{"FoundTextCaseVariantsCaseless", kTwoFiles, "Alpha\nALPHA", false, true,
                              "term\tfiles\tlines\nAlpha\t2\t3\nALPHA\t2\t3\n"},
                    CountCase{"FoundTextCaseVariantsCaseSensitive", kTwoFiles, "Alpha\nALPHA\nalpha", true, true,
                              "term\tfiles\tlines\nAlpha\t1\t1\nALPHA\t1\t1\nalpha\t1\t1\n"},
                    CountCase{"FoundTextCountsEveryRecordOfALine",
                              {{"a.txt", "ab" + std::string(300, '.') + "ab\n"}},
                              "ab",
                              false,
                              true,
                              "term\tfiles\tlines\nab\t1\t2\n"}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(TermCountsThreads, ManyFilesGiveTheSameReportWhateverTheThreads) {
    TestFolder folder;
    std::string terms;
    // The closing x keeps one term from being found inside another: "term1" would match in
    // "term10x", but "term1x" does not.
    for (int t = 0; t < 40; ++t) terms += "term" + std::to_string(t) + "x\n";
    for (int f = 0; f < 300; ++f) {
        std::string content;
        // File f holds the terms whose number divides it, some of them several times.
        for (int t = 1; t < 40; ++t)
            if (f % t == 0) content += "line term" + std::to_string(t) + "x " + std::string(size_t(t % 3), '-') + "\n";
        // Seven subfolders share the files, so the walk has several folders to hand out and not
        // one long listing.
        folder.write("d" + std::to_string(f % 7) + "/f" + std::to_string(f) + ".txt", content);
    }
    for (const bool showFoundText : {false, true}) {
        // The run on one thread is checked against numbers worked out by hand before it serves as
        // the measure for the others; otherwise all runs could agree on a wrong report.
        const engine::SearchResult one = Search(folder, terms, false, showFoundText, 1);
        ASSERT_TRUE(one.termReport);
        // No file gets term0x, as the loop starts at 1. Term 1 divides all 300 numbers, and 7
        // divides 0, 7, ... 294, which are 43. File 0 holds every term from 1 to 39, so only
        // term0x is not found.
        EXPECT_EQ(one.termReport->rows()[0].files, 0);
        EXPECT_EQ(one.termReport->rows()[1].files, 300);
        EXPECT_EQ(one.termReport->rows()[7].files, 43);
        EXPECT_EQ(one.termReport->notFound(), 1u);
        for (const unsigned threads : {2u, 3u, 8u}) {
            const engine::SearchResult many = Search(folder, terms, false, showFoundText, threads);
            ASSERT_TRUE(many.termReport);
            EXPECT_EQ(many.termReport->text(), one.termReport->text()) << threads << " threads";
        }
    }
}

TEST(TermCountsEnd, NoReportWhenNothingWasSearched) {
    TestFolder folder;
    // The folder is empty, and that leaves the report unset rather than filled with zeros.
    EXPECT_FALSE(Search(folder, "alpha", false, false, 1).termReport);
}

TEST(TermReportText, ReadsBackWhatItWrites) {
    // The second term holds the tab that also parts the columns, and the third holds bytes that
    // are not valid UTF-8; both must come back unchanged.
    const engine::TermReport report({{"plain", 3, 7}, {"tab\tinside", 0, 0}, {"\xFF\xFE bytes", 1, 1}}, true);
    const std::optional<engine::TermReport> back = engine::TermReport::Parse(report.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), report.text());
    // Equal text alone would not show that the row was split in the right place, so the term is
    // looked at by itself.
    EXPECT_EQ(back->rows()[1].term, "tab\tinside");
    EXPECT_EQ(back->notFound(), 1u);
}

TEST(TermReportText, RefusesWhatIsNoReport) {
    // In turn: nothing at all, a header without its line end, an unknown column, a last row cut
    // short, a missing count, a negative count, letters after a number, and a row lacking the
    // lines its header promises.
    for (const char* text : {"", "term\tfiles", "term\tcount\nx\t1\n", "term\tfiles\nx\t1", "term\tfiles\nx\n",
                             "term\tfiles\nx\t-1\n", "term\tfiles\nx\t1z\n", "term\tfiles\tlines\nx\t1\n"})
        EXPECT_FALSE(engine::TermReport::Parse(text)) << text;
}

} // namespace

namespace {

TEST(TermCountsUnread, AFileNotReadCountsForNoTerm) {
    // The results file, inside the searched folder, is never read; it comes right after
    // a file that holds the term, on the same scanning thread.
    TestFolder folder;
    folder.write("a.txt", "beta alpha\n");
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = "alpha\nbeta";
    options.showFoundText = true;
    // With one thread the same scanner meets both files, so terms left over from a.txt would be
    // counted again for b.txt and give alpha 2 files.
    options.threads = 1;
    // Inside the folder on purpose, which is why the Search helper is not used here.
    options.resultsFile = folder.path() + "/b.txt";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
    ASSERT_TRUE(result.termReport);
    // The record goes to alpha and its snippet covers beta, so beta has its file but no line.
    EXPECT_EQ(result.termReport->text(), "term\tfiles\tlines\nalpha\t1\t1\nbeta\t1\t0\n");
}

TEST(TermCountsDocuments, EachTextInAnArchiveCountsAsAFileInBothModes) {
    // Two members hold "alpha"; "beta" is in one member only under the snippet of the
    // line's "alpha", and in a plain file. With found text, as without, each member is
    // an entry of its own and counts as a file.
    TestFolder folder;
    folder.write("bundle.zip", MakeArchive(Container::Zip, {{"one.txt", "alpha\n"}, {"two.txt", "beta alpha\n"}}));
    folder.write("plain.txt", "beta\n");
    for (const bool showFoundText : {false, true}) {
        engine::SearchOptions options;
        options.folder = folder.path();
        options.termsText = "alpha\nbeta\ngamma";
        options.showFoundText = showFoundText;
        // Set so that the members of the archive are searched as texts; the Search helper leaves
        // this option at its default.
        options.documents = true;
        options.resultsFile = folder.path() + ".found.txt";
        engine::ProgressCounters progress;
        engine::CancelGate gate;
        const engine::SearchResult result = engine::SearchEngine(progress, gate).run(options);
        std::remove(options.resultsFile.c_str());
        ASSERT_TRUE(result.termReport);
        // alpha is in one.txt and two.txt, beta in two.txt and plain.txt: 2 files each, where
        // counting the archive as one file would give alpha 1. Only plain.txt gives beta a record,
        // hence 1 line.
        EXPECT_EQ(result.termReport->text(), showFoundText
                                                 ? "term\tfiles\tlines\nalpha\t2\t2\nbeta\t2\t1\ngamma\t0\t0\n"
                                                 : "term\tfiles\nalpha\t2\nbeta\t2\ngamma\t0\n");
    }
}

} // namespace
