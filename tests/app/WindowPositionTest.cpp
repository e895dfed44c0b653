/*
 * Pins down the text form of a window position, the key made from a window's caption, the check
 * that enough of a window lies on the screen, and the conversion between twips and pixels. Most
 * suites feed a table of case structs to one parameterised body. The formatting cases are also
 * parsed back, so writer and reader have to change together, while a second table gives the parser
 * damaged text. No test depends on another's state.
 */
#include "app/WindowPosition.h"
#include "app/Twips.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    QRect twips;
    const char* stored;
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.stored; }
};

class PositionFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PositionFormatTest, WritesFourFixedFieldsAndReadsThemBack) {
    const QString stored = FormatWindowPosition(GetParam().twips);
    EXPECT_EQ(stored, QString::fromLatin1(GetParam().stored));
    // Four fields of eight characters: left, top, width, height. A minus sign takes one of the
    // eight, so -60 becomes "-0000060".
    EXPECT_EQ(stored.size(), 32);
    EXPECT_EQ(ParseWindowPosition(stored), GetParam().twips);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PositionFormatTest,
    ::testing::Values(FormatCase{QRect(1110, 1785, 7650, 6840), "00001110000017850000765000006840"},
                      FormatCase{QRect(0, -60, 7650, 6840), "00000000-00000600000765000006840"},
                      FormatCase{QRect(-9999999, 99999999, 1, 0), "-9999999999999990000000100000000"}));

// The sign costs a digit, so the limits differ: 123456789 becomes 99999999 but -12345678 becomes
// -9999999. A wider field would shift those after it.
TEST(PositionFormatTest, ValuesBeyondEightCharactersAreClampedNotWidened) {
    EXPECT_EQ(FormatWindowPosition(QRect(123456789, -12345678, 15, 15)),
              QStringLiteral("99999999-99999990000001500000015"));
}

struct ParseCase {
    const char* stored;
    QRect twips;
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.stored << '"'; }
};

class PositionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PositionParseTest, TakesEachFieldFromItsFixedPlace) {
    EXPECT_EQ(ParseWindowPosition(QString::fromLatin1(GetParam().stored)), GetParam().twips);
}

// Text after character 32 is ignored, and a field with no leading number gives 0. In the fourth
// case "abcdefgh" gives 0 and "  -15.7x" gives -16: leading blanks are skipped, the fraction is
// rounded and the "x" ends the number.
INSTANTIATE_TEST_SUITE_P(BadValues, PositionParseTest,
                         ::testing::Values(ParseCase{"00001110000017850000765000006840EXTRA",
                                                     QRect(1110, 1785, 7650, 6840)},
                                           ParseCase{"", QRect(0, 0, 0, 0)},
                                           ParseCase{"   120", QRect(120, 0, 0, 120)}, // short: height from its last 8
                                           ParseCase{"abcdefgh  -15.7x0000900000000500", QRect(0, -16, 9000, 500)},
                                           ParseCase{"NOT PREVIOUSLY LOADED", QRect(0, 0, 0, 0)}));

TEST(PositionKeyTest, ViewerCaptionsShareOneKey) {
    EXPECT_EQ(FormPositionKey(QStringLiteral("Trawlix")), QStringLiteral("Trawlix"));
    EXPECT_EQ(FormPositionKey(QStringLiteral("Found Text")), QStringLiteral("Found Text"));
    // Only the part before the file name is kept, so the key does not change with the file shown.
    // The match is case-sensitive, as the next case shows.
    EXPECT_EQ(FormPositionKey(QStringLiteral("Found Text - /home/u/found.txt")), QStringLiteral("Found Text"));
    EXPECT_EQ(FormPositionKey(QStringLiteral("found text - x")), QStringLiteral("found text - x"));
}

struct GuardCase {
    QRect window;
    bool onScreen;
    friend void PrintTo(const GuardCase& c, std::ostream* out) { PrintTo(c.window, out); }
};

class OffScreenGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(OffScreenGuardTest, NeedsSevenHundredTwipsOnEverySide) {
    EXPECT_EQ(IsPositionOnScreen(GetParam().window, QSize(19200, 14400)), GetParam().onScreen);
}

// The screen is 19200 by 14400 twips. Each limit is tried one twip short, at 699, and the left and
// right ones also at exactly 700, which passes. For the top edge, 14400 - 13701 = 699 fails.
INSTANTIATE_TEST_SUITE_P(
    Edges, OffScreenGuardTest,
    ::testing::Values(GuardCase{QRect(1110, 1785, 7650, 6840), true}, GuardCase{QRect(0, -60, 7650, 6840), true},
                      GuardCase{QRect(-7000, 0, 7699, 6840), false}, // right edge at 699
                      GuardCase{QRect(-7000, 0, 7700, 6840), true},  // right edge at 700
                      GuardCase{QRect(0, -6200, 7650, 6899), false}, // bottom edge at 699
                      GuardCase{QRect(18501, 0, 7650, 6840), false}, // left edge 699 from the right
                      GuardCase{QRect(18500, 0, 7650, 6840), true}, GuardCase{QRect(0, 13701, 7650, 6840), false},
                      GuardCase{QRect(-32000, -32000, 2400, 600), false})); // a minimised window's place

TEST(TwipsTest, FifteenTwipsPerPixelRoundedToNearest) {
    EXPECT_EQ(TwipsToPixels(7650), 510);
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(TwipsToPixels(-60), -4);
    // -68 / 15 is about -4.53 and goes to -5, so negative values also round to the nearest pixel
    // and are not cut towards zero.
    EXPECT_EQ(TwipsToPixels(-68), -5);
    EXPECT_EQ(PixelsToTwips(-4), -60);
}

} // namespace
