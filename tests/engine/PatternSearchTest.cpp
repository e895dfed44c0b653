// Searches whose terms are patterns: what the records, the found files and the term
// counts say, with a buffer that cuts the text anywhere and without.
#include "SearchModes.h"
#include "TestFolder.h"
#include "readers/OfficeFixture.h"

#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

namespace {

// One text searched with one set of patterns, a pattern to each line of terms. An empty records
// list means the file must not be found at all. The documents flag comes last and has a default,
// so plain-text cases can leave it out.
struct PatternCase {
    const char* name;
    std::string text;
    std::string terms;
    bool caseSensitive;
    bool wholeWord;
    std::vector<std::string> records; // "line: snippet", in file order
    bool documents = false;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// PatternCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.name;
}

struct Outcome {
    std::string results;
    int64_t files = 0; // of the first term, in the term report
    engine::SearchResult result;
};

Outcome Search(const TestFolder& folder, const PatternCase& c, bool showFoundText, size_t readBuffer) {
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = c.terms;
    options.caseSensitive = c.caseSensitive;
    options.wholeWord = c.wholeWord;
    options.patterns = true;
    options.documents = c.documents;
    options.showFoundText = showFoundText;
    options.limits.readBuffer = readBuffer;
    Outcome out;
    out.results = SearchedText(options, &out.result);
    // SearchedText fills out.result, so the count can be taken only after that call. A missing
    // report gives -1, which the test cannot mistake for a term found in 0 files.
    out.files = out.result.termReport ? out.result.termReport->rows().at(0).files : -1;
    return out;
}

// "line: snippet" of each record.
std::vector<std::string> Records(const std::string& results) {
    std::vector<std::string> records;
    // The newline ties the mark to the start of a line, so the same words inside a snippet are not
    // taken for a record. A line "  Line: 2     xx gamma" becomes "2: xx gamma".
    const std::string mark = "\n  Line: ";
    for (size_t at = results.find(mark); at != std::string::npos; at = results.find(mark, at + 1)) {
        size_t p = at + mark.size();
        const size_t digits = results.find_first_not_of("0123456789", p);
        const size_t snippet = results.find_first_not_of(' ', digits);
        // When the last record has no line end, this is npos; the length computed from it then
        // exceeds what is left, and substr stops at the end of the text.
        const size_t end = results.find_first_of("\r\n", snippet);
        records.push_back(results.substr(p, digits - p) + ": " + results.substr(snippet, end - snippet));
    }
    return records;
}

class PatternSearch : public testing::TestWithParam<PatternCase> {};

// The records, whether the file is found without them and the first term's file count
// agree with the case.
TEST_P(PatternSearch, FindsOccurrencesWithinLines) {
    const PatternCase& c = GetParam();
    TestFolder folder;
    folder.write("a.txt", c.text);
    const std::string pathLine = " \r\n" + folder.path() + "/a.txt\r\n";
    // The first size, 1 MiB, holds each text whole, while 16 bytes splits the longer ones; the
    // expectations are the same for both.
    for (const size_t buffer : {size_t(1) << 20, size_t(16)}) {
        const Outcome lines = Search(folder, c, true, buffer);
        EXPECT_EQ(Records(lines.results), c.records) << "buffer " << buffer << ":\n" << lines.results;
        const Outcome terms = Search(folder, c, false, buffer);
        // Two truth values are compared, so a file found wrongly fails just as one that is missed.
        // Only the start is checked, because the line naming the found term follows the path.
        EXPECT_EQ(terms.results.starts_with(pathLine), !c.records.empty()) << "buffer " << buffer << ":\n"
                                                                           << terms.results;
        EXPECT_EQ(terms.files, c.records.empty() ? 0 : 1) << "buffer " << buffer;
        EXPECT_EQ(lines.files, terms.files) << "buffer " << buffer;
    }
}

// In the snippet cases the occurrence starts at character 151, after these 150 letters and a
// space. A snippet reaches 100 characters back, to character 51, hence substr(51): 99 letters
// remain.
const std::string kLongLead(150, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternSearch,
    testing::Values(
        PatternCase{"Class",
                    "x ident_42 y\nident_\nfoo ident_7",
                    "ident_[0-9]+",
                    true,
                    false,
                    {"1: x ident_42 y", "3: foo ident_7"}},
        PatternCase{"CaseSensitive", "FOO_ID\nfoo_id", "[A-Z]+_ID", true, false, {"1: FOO_ID"}},
        PatternCase{"CaselessUnicode",
                    "\xc3\x89T\xc3\x89\n\xc3\xa9t\xc3\xa9\nete",
                    "\xc3\xa9t\xc3\xa9",
                    false,
                    false,
                    {"1: \xc3\x89T\xc3\x89", "2: \xc3\xa9t\xc3\xa9"}},
        PatternCase{"CaselessClassKeepsItsMeaning", "abc\nABC\n123", "\\D{3}", false, false, {"1: abc", "2: ABC"}},
        PatternCase{"LineEndAfterCrLf", "foo bar\r\nbar foo\r\nbar", "bar$", false, false, {"1: foo bar", "3: bar"}},
        PatternCase{"LineEndJustPastABuffer",
                    std::string(15, 'x') + "a\nb\n" + std::string(14, 'x') + "ya\r\nb",
                    "a$",
                    false,
                    false,
                    {"1: " + std::string(15, 'x') + "a", "3: " + std::string(14, 'x') + "ya"}},
        PatternCase{"LineStartAfterCr", "bar\rfoo bar\rbar x", "^bar", false, false, {"1: bar", "3: bar x"}},
        PatternCase{"TextStartIsTheLineStart", "x bar\nbar\r\nbar x", "\\Abar", false, false, {"2: bar", "3: bar x"}},
        PatternCase{"TextEndIsTheLineEnd", "bar x\nx bar\rbar", "bar\\z", false, false, {"2: x bar", "3: bar"}},
        PatternCase{"TextEndBeforeANewLineIsTheLineEnd", "bar x\r\nx bar\n", "bar\\Z", false, false, {"2: x bar"}},
        PatternCase{"EscapedOrQuotedTextAnchorsAreNoAnchors",
                    "x\\Ay\nA \\z\nAz",
                    "\\\\A\n\\Q\\z\\E",
                    true,
                    false,
                    {"1: x\\Ay", "2: A \\z"}},
        // With 16-byte buffers the line end after "bar" starts the second buffer, where
        // its `$` is first known, and the line's hit "9" lies in the first.
        PatternCase{"LineEndAnchorKnownInTheBufferAfterTheLinesHit",
                    "9 xxxxxxxxxx bar\r\nnext",
                    "bar$\n9",
                    true,
                    false,
                    {"1: 9 xxxxxxxxxx bar"}},
        // The same, the first line's occurrence not a whole word: the next line's is
        // still looked at.
        PatternCase{
            "LineAfterALineEndAnchorKnownLate", std::string(14, 'x') + "1a\nx a", "a$", false, true, {"2: x a"}},
        PatternCase{"NotAcrossALineEnd", "foo\nbar\r\nfoo\rbar", "foo\\s+bar", false, false, {}},
        PatternCase{"WholeWords", "annual\nann\nANNA\nx ann-y", "an+", false, true, {"2: ann", "4: x ann-y"}},
        PatternCase{"SnippetAroundTheStart",
                    kLongLead + " id_12",
                    "id_[0-9]+",
                    true,
                    false,
                    {"1: " + kLongLead.substr(51) + " id_12"}},
        PatternCase{"SnippetAroundTheStartOfAPatternWithACaret",
                    kLongLead + " xy",
                    "[x^]y",
                    true,
                    false,
                    {"1: " + kLongLead.substr(51) + " xy"}},
        PatternCase{"Document",
                    MakeDocx("<w:p><w:r><w:t>id_</w:t></w:r></w:p><w:p><w:r><w:t>the id_42 here</w:t></w:r></w:p>"),
                    "id_[0-9]+",
                    true,
                    false,
                    {"2: the id_42 here"},
                    true},
        PatternCase{
            "OneRecordPerLineForTwoTerms", "x 12 yy\nyy", "[0-9]+\ny{2}", true, false, {"1: x 12 yy", "2: yy"}}));

TEST(PatternSearchRefusal, ComesBeforeAnyFileIsSearched) {
    TestFolder folder;
    folder.write("a.txt", "ok");
    const PatternCase c{"Refused", "", "ok\n\n[a-z]+(", true, false, {}};
    try {
        Search(folder, c, true, 1 << 20);
        ADD_FAILURE() << "not refused";
    } catch (const engine::SearchError& e) {
        EXPECT_STREQ(e.what(), "terms line 3: `[a-z]+(` \u2014 missing close parenthesis");
    }
}

} // namespace
