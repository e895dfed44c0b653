/*
 * Checks how a selected row of a results file is turned into the file to open and the line to open
 * it at. The lookup tests load one of two sample contents into a ResultsModel and ask for a row;
 * the answer is an outcome, a path and a line number. A second table feeds single lines to the
 * number reader, where 0 means that there is no usable number. Rows are counted after the dropped
 * first line, so editing a sample shifts the rows that the cases name.
 */
#include "ui/viewer/PathLineLookup.h"
#include "ui/viewer/ResultsModel.h"

#include <gtest/gtest.h>

namespace {

using viewer::FindPathLine;
using viewer::PathLineLookup;
using Outcome = PathLineLookup::Outcome;

// A results file of two entries as a search writes it; the viewer drops its first
// line, so row 0 is the first path line.
const QByteArray kResults = " \r\n"
                            "/data/a.txt\r\n"        // row 0
                            "  Found: \"ALPHA\"\r\n" // row 1
                            " \r\n"                  // row 2: separator of the next entry
                            "/data/b c.txt\r\n"      // row 3
                            "  Line: 7     foo\r\n"  // row 4
                            "  Line: 12    bar\r\n"; // row 5

// A file that was not written by a search, with detail-like lines before any path
// and an empty line between entries.
const QByteArray kForeign = "header\r\n"
                            "  indented first\r\n"        // row 0
                            " \r\n"                       // row 1
                            "/x/y\r\n"                    // row 2
                            "\r\n"                        // row 3: empty
                            "  under the empty line\r\n"; // row 4

// The content is a pointer to one of the constants above, which outlive the cases. A line of 0,
// the default, means that the selected row names no line.
struct LookupCase {
    const char* name;
    const QByteArray* content;
    qsizetype row;
    Outcome outcome;
    QByteArray path;
    int64_t line = 0;
};

class FindPathLineTable : public testing::TestWithParam<LookupCase> {};

TEST_P(FindPathLineTable, WalksUpToTheNearestLineWithoutLeadingSpace) {
    const LookupCase& c = GetParam();
    viewer::ResultsModel model;
    model.setFileContent(*c.content);
    // Row 4 of kResults, "  Line: 7     foo", starts with a space, so the path comes from row 3,
    // "/data/b c.txt", while the number 7 comes from the selected row itself.
    const PathLineLookup lookup = FindPathLine(model, c.row);
    EXPECT_EQ(lookup.outcome, c.outcome);
    EXPECT_EQ(lookup.path, c.path);
    EXPECT_EQ(lookup.line, c.line);
}

// Beep is for a valid row with only indented lines up to the top. An empty line has no leading
// space and so ends the walk: row 4 of kForeign stops at row 3 and gives Nothing, not the "/x/y"
// of row 2. Rows outside the model, -1 and 6, give Nothing as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindPathLineTable,
    testing::Values(LookupCase{"PathLineItself", &kResults, 0, Outcome::Open, "/data/a.txt"},
                    LookupCase{"FoundLine", &kResults, 1, Outcome::Open, "/data/a.txt"},
                    LookupCase{"SeparatorBelongsToEntryAbove", &kResults, 2, Outcome::Open, "/data/a.txt"},
                    LookupCase{"PathWithSpaceTakenWhole", &kResults, 3, Outcome::Open, "/data/b c.txt"},
                    LookupCase{"LineRecordGivesItsLine", &kResults, 4, Outcome::Open, "/data/b c.txt", 7},
                    LookupCase{"SecondLineRecord", &kResults, 5, Outcome::Open, "/data/b c.txt", 12},
                    LookupCase{"AboveFirstEntryBeeps", &kForeign, 0, Outcome::Beep, ""},
                    LookupCase{"SeparatorAboveFirstEntryBeeps", &kForeign, 1, Outcome::Beep, ""},
                    LookupCase{"EmptyLineOpensNothing", &kForeign, 3, Outcome::Nothing, ""},
                    LookupCase{"DetailUnderEmptyLineOpensNothing", &kForeign, 4, Outcome::Nothing, ""},
                    LookupCase{"NoSelectionOpensNothing", &kResults, -1, Outcome::Nothing, ""},
                    LookupCase{"RowPastTheEndOpensNothing", &kResults, 6, Outcome::Nothing, ""}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

struct LineCase {
    const char* name;
    QByteArray line;
    int64_t number;
};

class LineRecordNumberTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineRecordNumberTable, ReadsTheNumberOfALineRecordOnly) {
    EXPECT_EQ(viewer::LineRecordNumber(GetParam().line), GetParam().number);
}

// Comma, dot and the narrow no-break space (U+202F) may group digits, but an ordinary space ends
// the number, so "7     123 456" is 7. Twenty nines do not fit in an int64_t and give 0. The
// literal with \xaf is split because the digits after it would otherwise be read as part of the
// hex escape.
INSTANTIATE_TEST_SUITE_P(Lines, LineRecordNumberTable,
                         testing::Values(LineCase{"Plain", "  Line: 7     foo", 7},
                                         LineCase{"SnippetStartingWithDigits", "  Line: 7     123 456", 7},
                                         LineCase{"Comma", "  Line: 1,234 x", 1234},
                                         LineCase{"Dot", "  Line: 1.234.567            x", 1234567},
                                         LineCase{"NarrowNoBreakSpace",
                                                  "  Line: 12\xe2\x80\xaf"
                                                  "345   x",
                                                  12345},
                                         LineCase{"NoSnippet", "  Line: 42", 42},
                                         LineCase{"NoNumber", "  Line:      x", 0},
                                         LineCase{"TooLarge", "  Line: 99999999999999999999 x", 0},
                                         LineCase{"FoundLine", "  Found: \"Line: 7\"", 0},
                                         LineCase{"PathLine", "/data/  Line: 7", 0}, LineCase{"Separator", " ", 0}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

} // namespace
