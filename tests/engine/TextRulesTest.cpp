// Term lists, masks, name order and the small formatting rules of the results file.
#include "engine/ByteSearch.h"
#include "engine/CaseKey.h"
#include "engine/FileMask.h"
#include "engine/FolderListing.h"
#include "engine/GroupedNumbers.h"
#include "engine/LineEnds.h"
#include "engine/Paths.h"
#include "engine/ProgressTexts.h"
#include "engine/ResultsWriter.h"
#include "engine/SearchMessages.h"
#include "engine/TermList.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Strings = std::vector<std::string>;

// One text and the exact list expected from it, including order and repeats.
struct TermCase {
    const char* text;
    Strings terms;
};

class TermListRules : public testing::TestWithParam<TermCase> {};

TEST_P(TermListRules, KeepsNonBlankLinesUntrimmedAndInOrder) {
    EXPECT_EQ(engine::BuildTermList(GetParam().text), GetParam().terms);
}

// A CR LF is one line end, while LF CR is two with an empty line between them, which is dropped:
// "x\n\ry" still gives x and y. Lines made only of spaces are dropped too, but a line of tabs is
// kept as a term. Repeated terms stay, and bytes that are not valid UTF-8, such as a lone FF, pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, TermListRules,
                         testing::Values(TermCase{"apple\r\n\r\n   \r\n pear ", {"apple", " pear "}},
                                         TermCase{"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
                                         TermCase{"same\nsame\n", {"same", "same"}}, TermCase{"\t\t\n", {"\t\t"}},
                                         TermCase{"   \r\n\n\r", {}}, TermCase{"x\n\ry", {"x", "y"}},
                                         TermCase{"caf\xC3\xA9 \xFF\r\n", {"caf\xC3\xA9 \xFF"}}));

struct MaskCase {
    const char* name;
    const char* mask;
    bool matches;
};

class MaskRules : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskRules, FollowTheWindowsWildcards) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(engine::MaskMatches(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

// The mask has to cover the whole name, so "*.txt" refuses "a.txt.bak". The exceptions are the
// Windows ones: "*.*" and "rep*.*" also accept names without a dot, and "*." accepts only those.
// An empty mask accepts everything, a space after the semicolon is ignored, and case is folded
// beyond ASCII too, as C3 89 against C3 A9 shows.
INSTANTIATE_TEST_SUITE_P(Cases, MaskRules,
                         testing::Values(MaskCase{"Makefile", "*.*", true}, MaskCase{"a.b.c", "*.*", true},
                                         MaskCase{"notes.txt", "*.TXT", true}, MaskCase{"notes.txt", "*.log", false},
                                         MaskCase{"abc", "a?c", true}, MaskCase{"ac", "a?c", false},
                                         MaskCase{"abbc", "a?c", false}, MaskCase{"x.txt", "*.txt;*.log", true},
                                         MaskCase{"x.log", "*.txt; *.log", true},
                                         MaskCase{"x.doc", "*.txt;*.log", false}, MaskCase{"README", "*.", true},
                                         MaskCase{"read.me", "*.", false}, MaskCase{"report", "rep*.*", true},
                                         MaskCase{"anything", "", true},
                                         MaskCase{"CAF\xC3\x89.txt", "caf\xC3\xA9*", true},
                                         MaskCase{"a.txt.bak", "*.txt", false}, MaskCase{"x", "*", true}));

// The underscore shows which case is used for comparing: 5F lies after Z (5A) but before a (61),
// so it comes last only when letters are raised to upper case. Names that are then equal, such as
// A and a, fall back to their bytes, which puts the capital first.
TEST(NameOrder, SortsUpperCasedThenByBytes) {
    Strings names = {"b", "A", "a", "B", "_x", "Z", "ab"};
    std::sort(names.begin(), names.end(), engine::NameLess);
    EXPECT_EQ(names, (Strings{"A", "a", "ab", "B", "b", "Z", "_x"}));
}

struct RecordCase {
    int64_t line;
    const char* snippet;
    const char* written;
};

class LineRecordFormat : public testing::TestWithParam<RecordCase> {};

TEST_P(LineRecordFormat, PadsToTheNextPrintZone) {
    EXPECT_EQ(engine::FormatLineRecord(GetParam().line, GetParam().snippet, ","), GetParam().written);
}

// Zones are 14 characters wide. "  Line: 7" takes 9, so 5 spaces follow, and "  Line: 9,999" takes
// 13, so one does. "  Line: 12,345" fills its zone exactly and gets a whole further zone of 14
// spaces, even with an empty snippet. "  Line: 999,999" takes 15 and is padded by 13, up to 28.
INSTANTIATE_TEST_SUITE_P(Cases, LineRecordFormat,
                         testing::Values(RecordCase{7, "foo", "  Line: 7     foo"},
                                         RecordCase{9999, "x", "  Line: 9,999 x"},
                                         RecordCase{12345, "", "  Line: 12,345              "},
                                         RecordCase{999999, "y", "  Line: 999,999             y"},
                                         RecordCase{1234567, "z", "  Line: 1,234,567           z"}));

// The number has 6 characters but 8 bytes. Counted in characters the text is 14 long and needs 14
// spaces to reach 28; counted in bytes it would be 16 long and get only 12.
TEST(LineRecordFormat, CountsCharactersNotBytesOfAWideSeparator) {
    // A narrow no-break space (3 bytes) groups digits in some locales.
    EXPECT_EQ(engine::FormatLineRecord(12345, "s", "\xE2\x80\xAF"), "  Line: 12\xE2\x80\xAF"
                                                                    "345              s");
}

// Zero is written as nothing at all, and so is a fraction that rounds to zero, such as 0.499. The
// texts built on these numbers inherit that gap.
TEST(GroupedNumbers, FollowThePattern) {
    EXPECT_EQ(engine::FormatGrouped(int64_t(0), ","), "");
    EXPECT_EQ(engine::FormatGrouped(int64_t(999), ","), "999");
    EXPECT_EQ(engine::FormatGrouped(int64_t(1000), ","), "1,000");
    EXPECT_EQ(engine::FormatGrouped(int64_t(3000000000), "."), "3.000.000.000");
    EXPECT_EQ(engine::FormatGrouped(0.499, ","), "");
    EXPECT_EQ(engine::FormatGrouped(2.0, ","), "2");
}

// Runs of slashes shrink to one wherever they stand, at the front, in the middle or at the join.
// ReplaceAll ignores case in the text it looks for, accented letters included.
TEST(Paths, CollapseRunsOfSeparators) {
    EXPECT_EQ(engine::JoinPath("/", "a.txt"), "/a.txt");
    EXPECT_EQ(engine::JoinPath("/data/", "a.txt"), "/data/a.txt");
    EXPECT_EQ(engine::JoinPath("/data", "a.txt"), "/data/a.txt");
    EXPECT_EQ(engine::JoinPath("//data///x//", "a"), "/data/x/a");
    EXPECT_EQ(engine::ReplaceAll("aXbxc", "x", "-"), "a-b-c");
    EXPECT_EQ(engine::ReplaceAll("caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", "!"), "! !");
}

TEST(ProgressTexts, ReadAsTheProgressWindowShowsThem) {
    // 499 bytes are 0.499 KBytes, which is formatted as nothing, so two spaces remain before "of".
    // A KByte is 1000 bytes here: 2000 bytes show as 2.
    EXPECT_EQ(engine::KBytesText(499, 2000, ","), "Total KBytes Searched:  of 2");
    EXPECT_EQ(engine::PercentDone(900, 2000, 7), 45);
    // With a total of zero there is nothing to divide by, and the third argument comes back
    // unchanged.
    EXPECT_EQ(engine::PercentDone(5, 0, 7), 7);
    EXPECT_EQ(engine::SearchCaption(45), "Search 45% Complete");
    EXPECT_EQ(engine::PercentText(0), "< 1% Complete");
    EXPECT_EQ(engine::TotalCompleteText(1500000, 3000000, 50, ","),
              "Total KBytes Searched: 1,500 of 3,000 (50% Complete)");
    EXPECT_EQ(engine::CountingText(2000, 1234567, ","), "Total Files: 2,000 (1,234,567 bytes)");
    EXPECT_EQ(engine::ReadingFileText(1, 2500, ","), "Reading File: 1 of 2,500");
    EXPECT_EQ(engine::ExaminingLineText(5000, 10001, ","), "Examining Line: 5,000 of 10,001");
    EXPECT_EQ(engine::messages::NoTermsFoundSummary(3, 0, ","),
              "No search terms were found.\r\rFiles Searched: 3\rBytes Searched: ");
}

} // namespace

namespace {

// Checks counting, finding and indexing of line ends against SplitLines on short random texts,
// each cut in two at a random place.
TEST(LineEnds, CountFindAndStartsAgreeWithTheLineSplitterWhereverABufferIsCut) {
    // The seed is fixed and the numbers are reduced with %, not a standard distribution, so the
    // same texts are made on each run and with each standard library.
    std::mt19937 rng(7);
    // Half of the letters are line-end bytes, which makes CR LF pairs, lone ends and empty lines
    // frequent even in texts under 80 bytes.
    const char alphabet[] = {'a', '\r', '\n', ' '};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const size_t length = rng() % 80;
        for (size_t i = 0; i < length; ++i) text += alphabet[rng() % 4];
        const auto* p = reinterpret_cast<const uint8_t*>(text.data());
        // Line ends = lines, less one for a last line without an end.
        const auto lines = engine::SplitLines(text);
        // For "a\rb" there are 2 lines but 1 line end; for "a\r" there is 1 of each.
        const bool openLast = !text.empty() && text.back() != '\r' && text.back() != '\n';
        const uint64_t expected = lines.size() - (openLast ? 1 : 0);
        // The cut may be 0 or the full length, so either piece can be empty.
        const size_t cut = text.empty() ? 0 : rng() % (text.size() + 1);
        bool prevCR = false;
        const uint64_t counted =
            engine::CountLineEnds(p, cut, prevCR) + engine::CountLineEnds(p + cut, text.size() - cut, prevCR);
        ASSERT_EQ(counted, expected) << "cut " << cut << " in [" << text << "]";
        const size_t first = engine::FindLineEnd(p, text.size());
        // Without a line end the result is the length, which is what the capped npos stands for.
        ASSERT_EQ(first, std::min(text.find_first_of("\r\n"), text.size()));
        std::vector<size_t> starts;
        for (const std::string_view line : lines) starts.push_back(size_t(line.data() - text.data()));
        ASSERT_EQ(engine::LineStarts(p, text.size()), starts) << "in [" << text << "]";
        // Carries a CR at the end of the first piece over to the second, so that an LF there is
        // not counted as an end of its own: "a\r" and "\nb" hold one line end together.
        bool pieceCR = false;
        const size_t before = engine::CountLineEnds(p, cut, pieceCR);
        // Slot 0 keeps its zero, the start of the first line; after it comes one slot for each
        // line end, with the second piece's slots beginning right behind the first's.
        std::vector<size_t> pieced(1 + before + engine::CountLineEnds(p + cut, text.size() - cut, pieceCR));
        engine::WriteLineStartsIn(p, text.size(), 0, cut, &pieced[1]);
        engine::WriteLineStartsIn(p, text.size(), cut, text.size(), &pieced[1 + before]);
        // A line end at the very end of the text gives a start where no line follows: "a\n" yields
        // 0 and 2, and the 2 has to go.
        if (pieced.back() == text.size()) pieced.pop_back();
        ASSERT_EQ(text.empty() ? std::vector<size_t>{} : pieced, starts) << "cut " << cut << " in [" << text << "]";
    }
}

TEST(LineEnds, StartsOfABufferIndexedInPiecesSideBySideAreThoseOfTheSplitter) {
    // Large enough to be split among threads: the pieces must come together in order.
    // (Where a piece may end, a CR LF cut in two among them, the cut test above covers.)
    std::mt19937 rng(11);
    // A quarter of the bytes are line ends, so lines are short and each stretch of the buffer
    // contributes many starts.
    const char alphabet[] = {'a', '\r', '\n', 'b', 'c', 'd', 'e', 'f'};
    std::string text;
    for (size_t i = 0; i < (size_t(17) << 20); ++i) text += alphabet[rng() % 8];
    // The second length views the same buffer without its last byte, so an odd length is covered
    // as well as an even one.
    for (const size_t length : {text.size(), text.size() - 1}) {
        const std::string_view view(text.data(), length);
        std::vector<size_t> starts;
        for (const std::string_view line : engine::SplitLines(view))
            starts.push_back(size_t(line.data() - view.data()));
        ASSERT_EQ(engine::LineStarts(reinterpret_cast<const uint8_t*>(view.data()), length), starts)
            << "length " << length;
    }
}

} // namespace

namespace {

TEST(LineEnds, PiecesIndexedSideBySideMeetInsideALineEndWhereverTheyAreCut) {
    // A lone CR, a lone LF and a CR LF every seven bytes, in a buffer just long enough
    // to be indexed in two pieces (on two cores or more): over fourteen lengths the cut
    // between the pieces falls on every byte of the pattern, between CR and LF too.
    std::string text;
    while (text.size() < (size_t(8) << 20) + 64) text += "a\r\nb\rc\n";
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const std::vector<size_t> all = engine::LineStarts(p, text.size());
    // The shortest length still lies at least 50 bytes above 8 MiB: the text is built 64 over and
    // no more than 14 are taken off.
    for (size_t length = text.size() - 14; length < text.size(); ++length) {
        // The prefix's lines begin where the whole text's do, short of its end.
        std::vector<size_t> expected;
        // A prefix that ends between CR and LF gains no start of its own, because the next line
        // begins at or beyond its length and is left out here.
        for (const size_t start : all)
            if (start < length) expected.push_back(start);
        ASSERT_EQ(engine::LineStarts(p, length), expected) << "length " << length;
    }
}

TEST(ByteSearch, FindsTheFirstOfAFewBytesWhereverItLies) {
    // Each set gives its bytes and how many of them count. The third includes a byte above 7F,
    // which a signed comparison could get wrong.
    const std::vector<engine::ByteSet> sets = {{{'b'}, 1}, {{'b', 'B'}, 2}, {{'k', 'K', 0xE2}, 3}};
    for (const engine::ByteSet& set : sets) {
        // The lengths lie on both sides of 16, so a search in blocks of that size is tested with
        // no block, a whole block, and a remainder behind blocks.
        for (size_t length : {0, 1, 15, 16, 17, 40}) {
            const std::vector<uint8_t> none(length, 'a');
            // Not found is reported as the length, and so as 0 for an empty buffer.
            ASSERT_EQ(engine::FindAnyOf(none.data(), length, set), length);
            for (size_t at = 0; at < length; ++at) {
                for (unsigned which = 0; which < set.count; ++which) {
                    std::vector<uint8_t> text(length, 'a');
                    // With the set b and B, length 17 and position 3, B stands at 3 and b at 16. A
                    // search that tried the bytes of the set one after another would answer 16
                    // instead of 3.
                    text[at] = set.bytes[which];
                    // A later one of the set must not be found first.
                    if (at + 1 < length) text[length - 1] = set.bytes[0];
                    ASSERT_EQ(engine::FindAnyOf(text.data(), length, set), at)
                        << "length " << length << " byte " << int(set.bytes[which]);
                }
            }
        }
    }
}

} // namespace
