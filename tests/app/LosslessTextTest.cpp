/*
 * Checks that arbitrary bytes can be turned into text and back without loss, and that data is cut
 * into lines at every kind of line end. DecodeLossless and EncodeLossless are tested as a pair on
 * valid and broken UTF-8. SplitLines and SplitLinesWithEnds are run on the same data, since they
 * have to agree on the lines and differ only in keeping the ends.
 */
#include "app/LosslessText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Takes the length from the array, so the input with a NUL inside reaches the decoder whole.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

class LosslessRoundTripTest : public ::testing::TestWithParam<QByteArray> {};

TEST_P(LosslessRoundTripTest, BytesSurviveDecodeAndEncode) {
    EXPECT_EQ(EncodeLossless(DecodeLossless(GetParam())), GetParam());
}

// The broken inputs cover stray bytes, a sequence cut short, an overlong form, an encoded
// surrogate and a code point past the Unicode range. A decoder that put one replacement character
// for them could not give the bytes back.
INSTANTIATE_TEST_SUITE_P(Inputs, LosslessRoundTripTest,
                         ::testing::Values(Bytes(""), Bytes("plain ascii\r\n"),
                                           Bytes("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"),
                                           Bytes("cp1252 caf\xe9 na\xefve"), Bytes("\xff\xfe\x80\xbf"),
                                           Bytes("truncated \xe2\x82"),
                                           Bytes("overlong \xc0\xaf and surrogate \xed\xa0\x80"),
                                           Bytes("nul \x00 inside"), Bytes("\xf4\x90\x80\x80 beyond U+10FFFF")));

TEST(LosslessTextTest, ValidTextDecodesNormallyAndInvalidBytesAreVisibleCharacters) {
    EXPECT_EQ(DecodeLossless(Bytes("caf\xc3\xa9")), QStringLiteral(u"café"));
    const QString mixed = DecodeLossless(Bytes("a\xe9z"));
    ASSERT_EQ(mixed.size(), 3);
    EXPECT_EQ(mixed[0], QLatin1Char('a'));
    // An invalid byte becomes 0xF700 plus its value, in the private use area: 0xE9 gives 0xF7E9.
    // One byte makes one character, so the size above is 3.
    EXPECT_EQ(mixed[1].unicode(), 0xF7E9);
    EXPECT_EQ(mixed[2], QLatin1Char('z'));
}

struct SplitCase {
    QByteArray data;
    QList<QByteArray> lines;
    friend void PrintTo(const SplitCase& c, std::ostream* out) { PrintTo(c.data, out); }
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, EveryLineEndCounts) {
    EXPECT_EQ(SplitLines(GetParam().data), GetParam().lines);
}

// A line end closes a line and does not open another, so "one\r\n" is one line and empty data is
// none. In "a\r\r\nb" the first CR ends "a" and the CR LF pair ends an empty line.
INSTANTIATE_TEST_SUITE_P(Ends, SplitLinesTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"one", {"one"}}, SplitCase{"one\r\n", {"one"}},
                                           SplitCase{"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
                                           SplitCase{"a\n\nb\n", {"a", "", "b"}}, SplitCase{"a\r\r\nb", {"a", "", "b"}},
                                           SplitCase{"\r\n", {""}}, SplitCase{"a\r\n\r\n", {"a", ""}}));

// The lists texts and ends run in parallel. A last line that nothing closes has an empty end.
struct LineEndCase {
    QByteArray data;
    QList<QByteArray> texts;
    QList<QByteArray> ends;
    friend void PrintTo(const LineEndCase& c, std::ostream* out) { PrintTo(c.data, out); }
};

class SplitLinesWithEndsTest : public ::testing::TestWithParam<LineEndCase> {};

// The settings writer puts the lines back with these ends, so they must be exactly the
// bytes that ended each line, and the lines the same as those of SplitLines.
TEST_P(SplitLinesWithEndsTest, KeepsTheBytesThatEndedEachLine) {
    const LineEndCase& c = GetParam();
    QList<QByteArray> texts;
    QList<QByteArray> ends;
    QByteArray joined;
    for (const TextLine& line : SplitLinesWithEnds(c.data)) {
        texts.append(line.text);
        ends.append(line.end);
        joined += line.text + line.end;
    }
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(joined, c.data);
    EXPECT_EQ(SplitLines(c.data), c.texts);
}

// Only CR followed by LF is a pair. In "a\n\rb" the LF and the CR each end a line, leaving an
// empty one between them.
INSTANTIATE_TEST_SUITE_P(Ends, SplitLinesWithEndsTest,
                         ::testing::Values(LineEndCase{"", {}, {}}, LineEndCase{"one", {"one"}, {""}},
                                           LineEndCase{"one\r\n", {"one"}, {"\r\n"}},
                                           LineEndCase{"a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"\r\n", "\n", "\r", ""}},
                                           LineEndCase{"a\n\rb", {"a", "", "b"}, {"\n", "\r", ""}},
                                           LineEndCase{"a\r\r\nb\n", {"a", "", "b"}, {"\r", "\r\n", "\n"}},
                                           LineEndCase{"\n\n", {"", ""}, {"\n", "\n"}}));

} // namespace
