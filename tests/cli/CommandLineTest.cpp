// trawlix-search from the outside: its arguments, its output and its exit status.
#include "RunSearch.h"

#include "TestFolder.h"
#include "readers/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fixture for the tests below. GoogleTest builds a new fixture object for each test, so each one
// starts with its own folder and may add or overwrite files without touching another test's data.
class CommandLine : public testing::Test {
protected:
    // Expected outputs rest on these bytes: a.txt holds 6 + 11 = 17 and b.log 10. Only b.log lies
    // in a subfolder and starts its word with a capital, so it tells runs with -r from runs
    // without, and shows that case is ignored.
    void SetUp() override {
        folder_.write("data/a.txt", "alpha\nbeta gamma\n");
        folder_.write("data/sub/b.log", "Gamma ray\n");
    }
    // Absolute path of the searched folder. Result lines carry absolute paths even when a test
    // passes plain "data", so expectations are built from this.
    std::string data() const { return folder_.path() + "/data"; }
    TestFolder folder_;
};

TEST_F(CommandLine, RelativeFolderGivesAbsolutePathLinesAndTermsFileComesFirst) {
    // The CR LF ends and the blank second line are part of the test: no CR may stick to the term,
    // and the blank line must give no entry of its own.
    folder_.write("terms.txt", "gamma\r\n\r\n");
    const Outcome o = RunSearch({"-r", "-f", "terms.txt", "-e", "alpha", "data"}, {.cwd = folder_.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string a = data() + "/a.txt", b = data() + "/sub/b.log";
    // Entries are grouped by term in term order, GAMMA from the file and then ALPHA from -e.
    // Within one term the subfolder's file precedes the folder's own file. The comparison is
    // exact, so a change in walk order shows up here.
    EXPECT_EQ(o.out, " \r\n" + b + "\r\n  Found: \"GAMMA\"\r\n \r\n" + a + "\r\n  Found: \"GAMMA\"\r\n \r\n" + a +
                         "\r\n  Found: \"ALPHA\"\r\n");
    // Both files count once however many terms they are searched for: 17 + 10 = 27 bytes, while
    // the three entries above make the total of 3.
    EXPECT_NE(o.err.find("Files Searched: 2\nBytes Searched: 27\nTotal Found: 3\n"), std::string::npos) << o.err;
}

TEST_F(CommandLine, ShowFoundTextWritesLineRecordsToTheOutputFile) {
    const std::string output = folder_.path() + "/found.txt";
    // Without -r only a.txt is searched. The output file lies beside data, not in it, so it can't
    // become a search candidate itself.
    const Outcome o = RunSearch({"-s", "-q", "-c", "-e", "gamma", "-o", output, data()}, {.cwd = folder_.path()});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(ReadFile(output), " \r\n" + data() + "/a.txt\r\n  Line: 2     beta gamma\r\n");
}

TEST_F(CommandLine, DocumentsReadsArchiveMembersWithTheirOwnPathLines) {
    folder_.write("data/bundle.zip", MakeArchive(Container::Zip, {{"docs/inner.txt", "one\ngamma ray\n"}}));
    const std::string member = data() + "/bundle.zip/docs/inner.txt";
    for (const char* flag : {"-d", "--documents"}) {
        const Outcome o = RunSearch({flag, "-q", "-s", "-c", "-e", "gamma", "-m", "*.zip", data()});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, " \r\n" + member + "\r\n  Line: 2     gamma ray\r\n");
    }
    // Without the flag the mask still selects the archive, hence status 1 (searched, nothing
    // found) and not 2 (no files to search). It proves that the hits above came from reading the
    // member.
    EXPECT_EQ(RunSearch({"-q", "-e", "gamma", "-m", "*.zip", data()}).status, 1);
}

TEST_F(CommandLine, WholeWordCountsOnlyOccurrencesBetweenNonWordCharacters) {
    // "gammas" fails because a letter follows the term; "Gamma-ray" passes because the line start
    // and the hyphen both bound it. In b.txt the underscore counts as a word character, so that
    // file must add no entry.
    folder_.write("words/a.txt", "gammas\nGamma-ray\n");
    folder_.write("words/b.txt", "gamma_ray\n");
    const std::string words = folder_.path() + "/words";
    for (const char* flag : {"-w", "--whole-word"}) {
        const Outcome o = RunSearch({flag, "-q", "-s", "-e", "gamma", words});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, " \r\n" + words + "/a.txt\r\n  Line: 2     Gamma-ray\r\n");
    }
    // "amma" occurs in all three lines but has a "g" before it each time, which checks the left
    // boundary as the "gammas" line checks the right one.
    EXPECT_EQ(RunSearch({"-w", "-q", "-e", "amma", words}).status, 1);
}

// Patterns are found as patterns and named as typed; a refused one stops the run before
// the output file is touched.
TEST_F(CommandLine, PatternsAreMatchedAsTypedAndARefusedOneStopsTheRun) {
    // Two lines of a.txt fit the pattern, yet without -s the file gets a single entry. b.txt has
    // the prefix but no digit, so \d+ has nothing to match.
    folder_.write("codes/a.txt", "id_42\nID_7 x\n");
    folder_.write("codes/b.txt", "id_\n");
    const std::string codes = folder_.path() + "/codes";
    for (const char* flag : {"-E", "--patterns"}) {
        const Outcome o = RunSearch({flag, "-q", "-e", "id_\\d+", codes});
        EXPECT_EQ(o.status, 0) << o.err;
        // The pattern must not be put in capitals as plain terms are: \d would turn into \D, which
        // means the opposite.
        EXPECT_EQ(o.out, " \r\n" + codes + "/a.txt\r\n  Found: \"id_\\d+\"\r\n");
    }
    const std::string output = folder_.write("out.txt", "kept");
    const Outcome refused = RunSearch({"-E", "-q", "-e", "ok", "-e", "(a", "-o", output, codes});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("terms line 2: `(a` \u2014 missing close parenthesis"), std::string::npos)
        << refused.err;
    EXPECT_EQ(ReadFile(output), "kept");
}

// One command line, run inside the test's folder, with the status it must end with and a piece of
// text its error output must contain. Status 1 means the search ran and found nothing; 2 means it
// could not be carried out as asked.
struct ExitCase {
    std::vector<std::string> args;
    int status;
    const char* says;
};

// Deriving from CommandLine gives each case the same data folder, so the relative names in the
// arguments resolve there.
class CommandLineExits : public CommandLine, public testing::WithParamInterface<ExitCase> {};

TEST_P(CommandLineExits, TellWhatHappened) {
    const ExitCase& c = GetParam();
    const Outcome o = RunSearch(c.args, {.cwd = folder_.path()});
    EXPECT_EQ(o.status, c.status) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the message must open with the program's name.
    EXPECT_EQ(o.err.rfind("trawlix-search: ", 0), 0u) << o.err;
}

// Near pairs mark the borders between outcomes: "zebra" is searched for and missed (1), while a
// mask that fits no file is an error (2). A folder given as the terms file is refused even when -e
// supplies a usable term. /dev/null exists, so it must be refused for its kind and not as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineExits,
    testing::Values(ExitCase{{"-e", "zebra", "data"}, 1, "No search terms were found."},
                    ExitCase{{"data"}, 2, "No Search Terms Found"},
                    ExitCase{{"-e", "x", "-m", "*.doc", "data"}, 2, "No files found"},
                    ExitCase{{"-e", "x", "missing"}, 2, "does not exist"},
                    ExitCase{{"-e", "x", "-o", "no/such/folder/out.txt", "data"}, 2, "cannot create the output file"},
                    ExitCase{{"-e", "x", "-f", "no-such-terms.txt", "data"},
                             2,
                             "cannot read the terms file no-such-terms.txt: No such file or directory"},
                    ExitCase{{"-f", "data", "data"}, 2, "cannot read the terms file data: Is a directory"},
                    ExitCase{{"-e", "alpha", "-f", "data", "data"}, 2, "data: Is a directory"},
                    ExitCase{{"--bogus", "data"}, 2, "bogus"}, ExitCase{{"-e", "x", "-j", "0", "data"}, 2, "1024"},
                    ExitCase{{"-e", "x"}, 2, "FOLDER"},
                    ExitCase{
                        {"-e", "x", "/dev/null"}, 2, "/dev/null is a character device, neither a file nor a folder"}));

TEST_F(CommandLine, HelpFitsEightyColumnsAndNamesWhatEachValueTakes) {
    const Outcome o = RunSearch({"--help"});
    EXPECT_EQ(o.status, 0);
    std::istringstream lines(o.out);
    // The length is counted in bytes without the line end, so a non-ASCII character in the help
    // text would count more than once.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    for (const char* shown :
         {"-e,--term TEXT", "-f,--terms-file FILE", "-m,--mask MASK", "-o,--output FILE", "--skipped FILE",
          "--term-report FILE", "-j,--threads N", "1 to 1024", "64", "--hidden", "FOLDER..."})
        EXPECT_NE(o.out.find(shown), std::string::npos) << shown;
}

// A file named as the path is searched alone, as a folder holding just it would be,
// whatever the mask, the subfolders option and its being hidden.
TEST_F(CommandLine, APathThatIsAFileIsSearchedAsThatOneFile) {
    folder_.write("data/.hidden.txt", "alpha\n");
    for (const char* name : {"a.txt", ".hidden.txt"}) {
        const std::string file = data() + "/" + name;
        // The mask fits neither name and --hidden is not given, so a hit proves that both filters
        // are passed over for a path named outright. The argument is relative, but the path line
        // must still be absolute.
        const Outcome o = RunSearch({"-q", "-r", "-s", "-m", "*.log", "-e", "alpha", "data/" + std::string(name)},
                                    {.cwd = folder_.path()});
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, " \r\n" + file + "\r\n  Line: 1     alpha\r\n");
    }
    EXPECT_EQ(RunSearch({"-q", "-e", "zebra", data() + "/a.txt"}).status, 1);
}

// Hidden files are left out unless asked for; hidden folders are entered either way.
TEST_F(CommandLine, HiddenFilesAreSearchedOnlyWithHidden) {
    folder_.write("data/.hidden.txt", "gamma\n");
    folder_.write("data/.git/c.txt", "gamma\n");
    const std::string a = data() + "/a.txt", b = data() + "/sub/b.log";
    const std::string c = data() + "/.git/c.txt", hidden = data() + "/.hidden.txt";
    // Builds the entry expected for one path, so the cases below can state their output as a
    // sequence of files in the order they must appear.
    auto found = [](const std::string& path) { return " \r\n" + path + "\r\n  Found: \"GAMMA\"\r\n"; };
    // With -r, files in subfolders come before the folder's own, and names are in order within
    // each level: .git/c.txt, sub/b.log, .hidden.txt, a.txt. The third case finds c.txt without
    // --hidden, since only its folder is hidden, not the file.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-q", "-e", "gamma", data()}, found(a)},
        {{"-q", "--hidden", "-e", "gamma", data()}, found(hidden) + found(a)},
        {{"-q", "-r", "-e", "gamma", data()}, found(c) + found(b) + found(a)},
        {{"-q", "-r", "--hidden", "-e", "gamma", data()}, found(c) + found(b) + found(hidden) + found(a)},
    };
    // Here c is the current case and hides the path c declared above, which the table has already
    // used.
    for (const auto& c : cases) {
        const Outcome o = RunSearch(c.args);
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.args);
    }
}

TEST_F(CommandLine, ExistingOutputIsKeptWhenNothingIsSearched) {
    const std::string output = folder_.path() + "/keep.txt";
    folder_.write("keep.txt", "old");
    // The mask fits no file, so the run must end with status 2 before the output file is emptied.
    EXPECT_EQ(RunSearch({"-e", "x", "-m", "*.doc", "-o", output, "data"}, {.cwd = folder_.path()}).status, 2);
    EXPECT_EQ(ReadFile(output), "old");
}

} // namespace

namespace {

TEST_F(CommandLine, TermsFileDashIsStandardInput) {
    // The working folder is still needed: only the terms come from standard input, while "data" is
    // resolved as a relative path.
    RunOptions options{.cwd = folder_.path()};
    options.input = "alpha\n";
    const Outcome o = RunSearch({"-q", "-f", "-", "data"}, options);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, " \r\n" + data() + "/a.txt\r\n  Found: \"ALPHA\"\r\n");
}

// The bytes are a std::string because UTF-16 text contains NUL bytes, which would end a C string
// early. PrintTo makes GoogleTest show the case's name in place of those bytes.
struct EncodedTerms {
    const char* name;
    std::string bytes;
    friend void PrintTo(const EncodedTerms& c, std::ostream* out) { *out << c.name; }
};

class TermsFileEncodings : public CommandLine, public testing::WithParamInterface<EncodedTerms> {};

// "gamma" and "beta" as the file holds them: each encoding must give both terms, with
// no byte order mark glued to the first.
TEST_P(TermsFileEncodings, AreDecodedToTheirTerms) {
    folder_.write("terms.txt", GetParam().bytes);
    const Outcome o = RunSearch({"-q", "-f", "terms.txt", "data"}, {.cwd = folder_.path()});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string a = data() + "/a.txt";
    // The entries follow the order of the terms file. A mark left on the first term would lose the
    // BETA entry, and a wrong byte order would lose both.
    EXPECT_EQ(o.out, " \r\n" + a + "\r\n  Found: \"BETA\"\r\n \r\n" + a + "\r\n  Found: \"GAMMA\"\r\n");
}

// The length 24 is the 2-byte mark plus 11 characters of 2 bytes; without it the string would stop
// at the first NUL. The literals are split after the mark because a "b" right behind a hex escape
// would be read as another hex digit. The UTF-16 cases have no final line end, so the last term
// must count without one. The lambda puts the case name into the test name, where GoogleTest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boms, TermsFileEncodings,
                         testing::Values(EncodedTerms{"Utf8", "\xEF\xBB\xBF"
                                                              "beta\r\ngamma\r\n"},
                                         EncodedTerms{"Utf16Le", std::string("\xFF\xFE"
                                                                             "b\0e\0t\0a\0\r\0\n\0g\0a\0m\0m\0a\0",
                                                                             24)},
                                         EncodedTerms{"Utf16Be", std::string("\xFE\xFF"
                                                                             "\0b\0e\0t\0a\0\r\0\n\0g\0a\0m\0m\0a",
                                                                             24)}),
                         [](const testing::TestParamInfo<EncodedTerms>& info) { return info.param.name; });

} // namespace
