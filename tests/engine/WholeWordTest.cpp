// Whole words: which occurrences count, for the whole-file test, the line records and
// the term counts alike, in every text a file can give.
#include "SearchModes.h"
#include "TestFolder.h"
#include "readers/OfficeFixture.h"

#include "engine/CaseKey.h"
#include "engine/MatchRule.h"
#include "engine/SearchEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs whole-word searches over small one-file folders and compares what they wrote with hand-set
// expectations. Each row of the case table becomes a file a.bin, which Search reads with a given
// buffer size and RecordLines reduces to the line numbers of its records. The same row is searched
// with and without found text, so that records, file hits and term counts have to agree. Two
// further tests leave the files aside and question the character classification itself: once over
// the whole code point range, for upper-casing, and once over a short table of chosen characters.
struct WordCase {
    const char* name;
    std::string text;
    std::string term;
    bool caseSensitive;
    std::vector<int64_t> lines; // the line numbers of the records; none: not found
    // Passed on as the search's `documents` option. It stands last with a default so that the
    // plain-text rows can leave it out; the row with a docx sets it.
    bool documents = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WordCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const WordCase& c, std::ostream* os) {
    *os << c.name;
}

// What one search of a.bin wrote and counted.
struct Outcome {
    std::string results;
    // 1 or 0 for the single file searched, or -1 when the search gave no term report at all.
    int64_t files = 0; // of the term, in the term report
};

// Every search here has whole words on; the row decides case and documents, the caller decides
// output and buffer. Calls share nothing but the folder, so they can be made in any order.
Outcome Search(const TestFolder& folder, const WordCase& c, bool showFoundText, size_t readBuffer) {
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = c.term;
    options.caseSensitive = c.caseSensitive;
    options.wholeWord = true;
    options.showFoundText = showFoundText;
    options.documents = c.documents;
    // The size under test: a small one makes a term or the character next to it fall across two
    // reads.
    options.limits.readBuffer = readBuffer;
    engine::SearchResult result;
    std::string results = SearchedText(options, &result);
    // Row 0 is the row's only term. A missing report becomes -1 instead of 0, so it cannot pass
    // for "term not found", and a report without rows makes at() throw and fails the test.
    return {std::move(results), result.termReport ? result.termReport->rows().at(0).files : -1};
}

// Gives the line numbers in the order of the records, repeats included, so that a record too many
// shows up as well as one missing. Results without records give an empty list, which is what a row
// with no lines expects.
std::vector<int64_t> RecordLines(const std::string& results) {
    std::vector<int64_t> lines;
    // The line break in front ties the mark to the start of a line, so "Line: " in the middle of a
    // found text is not taken for a record.
    const std::string mark = "\n  Line: ";
    // strtoll stops at the first character that is not a digit, so only the number after the mark
    // is taken. Going on from at + 1 is enough, as the mark cannot overlap itself.
    for (size_t at = results.find(mark); at != std::string::npos; at = results.find(mark, at + 1))
        lines.push_back(std::strtoll(results.c_str() + at + mark.size(), nullptr, 10));
    return lines;
}

// Starts with the byte order mark FF FE, then puts the low byte of each unit first: U+00E9 becomes
// E9 00. Characters beyond U+FFFF are already two units in a u16string and pass through as such.
std::string Utf16Le(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    // The braces make a string of these two chars; parentheses would mean a repeat count and a
    // char. Zero high bytes are kept, since the string carries its length.
    for (char16_t ch : text) bytes += std::string{char(ch & 0xFF), char(ch >> 8)};
    return bytes;
}

// Has no state of its own: it names the suite and gives the tests their row through GetParam.
class WholeWords : public testing::TestWithParam<WordCase> {};

// The records, whether the file is found without them and the term's file count agree
// with the cases' lines, with a buffer that cuts the text anywhere and without.
TEST_P(WholeWords, CountOnlyOccurrencesBetweenNonWordCharacters) {
    const WordCase& c = GetParam();
    TestFolder folder;
    folder.write("a.bin", c.text);
    // What the results must begin with when the file is found and no text is shown.
    const std::string pathLine = " \r\n" + folder.path() + "/a.bin\r\n";
    // 1 MiB holds any row's text in one read; 16 bytes cuts all but the shortest.
    for (const size_t buffer : {size_t(1) << 20, size_t(16)}) {
        // Whole lists are compared, so order and number of records count too: "annual ann" must
        // give {1}, not {1, 1}.
        const Outcome lines = Search(folder, c, true, buffer);
        EXPECT_EQ(RecordLines(lines.results), c.lines) << "buffer " << buffer << ":\n" << lines.results;
        const Outcome terms = Search(folder, c, false, buffer);
        // Both directions are tested: a row without lines must not name the file.
        EXPECT_EQ(terms.results.starts_with(pathLine), !c.lines.empty()) << "buffer " << buffer << ":\n"
                                                                         << terms.results;
        // The folder holds one file, so the count is 0 or 1 however often the term occurs. The -1
        // of a missing report fails here as well.
        EXPECT_EQ(terms.files, c.lines.empty() ? 0 : 1) << "buffer " << buffer;
        // Showing the found text must not change the count.
        EXPECT_EQ(lines.files, terms.files) << "buffer " << buffer;
    }
}

// The last argument names each test after its row, so names must be unique and made of letters and
// digits. Some literals are split after an escape because a hex escape takes every hex digit that
// follows: "\xA9ann" would swallow the a. For the 16-byte buffer the leading spaces set the
// position: with 13 spaces "ann" fills bytes 13 to 15 and the character that decides is byte 16,
// the first of the next read. With 15 spaces the two bytes of é are themselves parted.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeWords,
    testing::Values(
        WordCase{"CppBeforeASpace", "C++ rocks", "C++", true, {1}},
        WordCase{"CppInParentheses", "(C++)", "C++", true, {1}}, WordCase{"CppAfterALetter", "XC++", "C++", true, {}},
        WordCase{"InsideALongerWord", "the annual report", "ann", false, {}},
        WordCase{"BeforeAFullStop", "annual\nann.", "ann", false, {2}},
        WordCase{"DigitsInsideANumber", "41234", "123", false, {}},
        WordCase{"DigitsBeforeAHyphen", "x 123-4", "123", false, {1}},
        WordCase{"UnderscoreJoinsWords", "my_ann ann_x", "ann", false, {}},
        WordCase{"LetterBefore",
                 "\xC3\xA9"
                 "ann",
                 "ann",
                 false,
                 {}},
        WordCase{"LetterAfter", "ann\xC3\xB1", "ann", false, {}},
        WordCase{"CjkLetterAfter", "ann\xE4\xB8\xAD", "ann", false, {}},
        WordCase{"CombiningMarkAfter", "ann\xCC\x81", "ann", false, {}},
        WordCase{"OtherScriptDigitAfter", "ann\xD9\xA3", "ann", false, {}},
        WordCase{"ConnectorPunctuationAfter", "ann\xE2\x80\xBFx", "ann", false, {}},
        WordCase{"NoBreakSpaceAfter", "ann\xC2\xA0x", "ann", false, {1}},
        WordCase{"DashAfter", "ann\xE2\x80\x94x", "ann", false, {1}},
        WordCase{"InvalidByteBefore",
                 "\xFF"
                 "ann",
                 "ann",
                 false,
                 {1}},
        WordCase{"CutSequenceBefore",
                 "\xC3"
                 "ann",
                 "ann",
                 false,
                 {1}},
        WordCase{"LoneContinuationByteBefore",
                 "\xA9"
                 "ann",
                 "ann",
                 false,
                 {1}},
        WordCase{"InvalidByteAfter", "ann\xE2\x82", "ann", false, {1}},
        WordCase{"StartOfALineAfterCr", "xann\rann x", "ann", false, {2}},
        WordCase{"EndOfALineBeforeCrLf", "annx\r\nx ann\r\nannx", "ann", false, {2}},
        WordCase{"EndOfTheFile", "the ann", "ann", false, {1}},
        WordCase{"UpperCaseFoundCaseless", "Annual ANN", "ann", false, {1}},
        WordCase{"OnlyTheSameCaseCaseSensitive", "ANN\nannuity ann", "ann", true, {2}},
        WordCase{"NonAsciiTerm", "l'\xC3\xA9t\xC3\xA9!\n\xC3\xA9t\xC3\xA9s", "\xC3\x89T\xC3\x89", false, {1}},
        WordCase{"NonAsciiTermBeforeADigit",
                 "\xC3\xA9t\xC3\xA9"
                 "2",
                 "\xC3\xA9t\xC3\xA9",
                 true,
                 {}},
        // Today a term is looked for once per file: the first, not whole, must not hide the rest.
        WordCase{"LaterWholeAfterAnEarlierPart", "annual\nannex\nsee ann", "ann", false, {3}},
        WordCase{"LaterWholeOnTheSameLine", "annual ann", "ann", true, {1}},
        // The 200-character rule counts from a reported occurrence, not from a part.
        WordCase{"PartsLeaveNoGap", std::string(150, 'a') + "ann" + std::string(100, ' ') + "ann", "ann", false, {1}},
        // A 16-byte buffer ends at byte 16: neighbours and occurrences across that edge.
        WordCase{"LetterBeforeCutByTheBufferEdge", std::string(15, ' ') + "\xC3\xA9" + "ann", "ann", false, {}},
        WordCase{"LetterAfterCutByTheBufferEdge", std::string(12, ' ') + "ann\xC3\xA9", "ann", false, {}},
        WordCase{"LetterAfterInTheNextBuffer", std::string(13, ' ') + "annx", "ann", false, {}},
        WordCase{"SpaceAfterInTheNextBuffer", std::string(13, ' ') + "ann x", "ann", false, {1}},
        WordCase{"OccurrenceAcrossTheBufferEdge", std::string(14, ' ') + "ann", "ann", false, {1}},
        WordCase{"LetterBeforeAnOccurrenceAcrossTheEdge", std::string(13, ' ') + "xann", "ann", false, {}},
        WordCase{
            "LetterTwoBuffersBack", std::string(10, ' ') + "xabcdefghijklmnopqrst", "abcdefghijklmnopqrst", true, {}},
        WordCase{"LongTermAcrossTwoEdges",
                 std::string(10, ' ') + "-abcdefghijklmnopqrst",
                 "abcdefghijklmnopqrst",
                 true,
                 {1}},
        // A caseless term with letters outside ASCII, in the converted text.
        WordCase{"NonAsciiTermBeforeALetterCutByTheEdge",
                 std::string(10, ' ') + "\xC3\xA9t\xC3\xA9\xC3\xA9",
                 "\xC3\x89T\xC3\x89",
                 false,
                 {}},
        WordCase{
            "NonAsciiTermAcrossTheEdge", std::string(12, ' ') + "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false, {1}},
        WordCase{"NonAsciiTermAfterAnInvalidByte", "\xFF\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false, {1}},
        WordCase{"NonAsciiTermBeforeACutSequence", "\xC3\x89T\xC3\x89\xE2\x82", "\xC3\xA9t\xC3\xA9", false, {1}},
        WordCase{"NonAsciiTermAfterAnUpperCaseLetter", "\xC3\x9C\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", false, {}},
        // Characters that upper-case to ASCII letters are letters, and match them caseless.
        WordCase{"DotlessIBefore",
                 "\xC4\xB1"
                 "ann",
                 "ann",
                 false,
                 {}},
        WordCase{"LongSAfter", "ann\xC5\xBF", "ann", false, {}},
        WordCase{"LongSInTheOccurrence", "the \xC5\xBFtop", "stop", false, {1}},
        WordCase{"LongSInTheOccurrenceBeforeALetter", "\xC5\xBFtops", "stop", false, {}},
        WordCase{"Utf16Text", Utf16Le(u"annual\r\n\u00E9ann\r\nvoil\u00E0 ann"), "ann", false, {3}},
        WordCase{"Utf16TextWithoutAWholeOne", Utf16Le(u"annual\r\nx_ann"), "ann", false, {}},
        WordCase{"Document",
                 MakeDocx("<w:p><w:r><w:t>annual</w:t></w:r></w:p><w:p><w:r><w:t>the ann here</w:t></w:r></w:p>"),
                 "ann",
                 false,
                 {2},
                 true}),
    [](const auto& info) { return info.param.name; });

// A caseless list with letters outside ASCII has its whole words judged on the upper-case
// keys the matcher scans, which must be word characters exactly where the text's are.
TEST(WordCharacterKeys, UpperCaseKeepsWhetherACharacterIsAWordCharacter) {
    // The upper bound is the last Unicode code point, so the rule is checked for each character
    // and not for samples.
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of UTF-16 pairs and not characters on their own.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // ASSERT ends the test at the first mismatch, where EXPECT could print a message for each
        // of a million values. The code point is shown in hex.
        ASSERT_EQ(engine::IsWordChar(engine::UpperKey(c)), engine::IsWordChar(c)) << std::hex << c;
    }
}

struct CharCase {
    const char* name;
    // Wide enough for a code point and also for a value with the invalid-byte flag set, which lies
    // outside what a char literal could give.
    uint32_t value;
    bool word;
};

class WordCharacters : public testing::TestWithParam<CharCase> {};

// A direct check without any file or search, so a failure here points at the classification and
// not at the way text is read.
TEST_P(WordCharacters, AreLettersMarksDecimalDigitsAndConnectors) {
    EXPECT_EQ(engine::IsWordChar(GetParam().value), GetParam().word);
}

// Rows sit on both sides of each border: decimal digits count while a Roman numeral or a
// superscript two does not, and a low line joins words while a hyphen parts them. The flagged byte
// matters because C3 without the flag would be the letter Ã; with it, it must not count as part of
// a word.
INSTANTIATE_TEST_SUITE_P(Cases, WordCharacters,
                         testing::Values(CharCase{"AsciiLetter", 'q', true}, CharCase{"AsciiDigit", '7', true},
                                         CharCase{"Underscore", '_', true}, CharCase{"Plus", '+', false},
                                         CharCase{"Space", ' ', false}, CharCase{"LineFeed", '\n', false},
                                         CharCase{"TitleCaseLetter", 0x01C5, true},
                                         CharCase{"ModifierLetter", 0x02B0, true},
                                         CharCase{"EnclosingMark", 0x20DD, true},
                                         CharCase{"RomanNumeralIsNoDecimalDigit", 0x2163, false},
                                         CharCase{"SuperscriptTwoIsNoDecimalDigit", 0x00B2, false},
                                         CharCase{"FullwidthLowLine", 0xFF3F, true}, CharCase{"Hyphen", 0x2010, false},
                                         CharCase{"Emoji", 0x1F600, false},
                                         CharCase{"InvalidByte", engine::utf8::kInvalidByteFlag | 0xC3, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
