// The line scan: which occurrences of a line are reported and with what snippet.
#include "engine/LineScan.h"
#include "engine/LineText.h"

#include <gtest/gtest.h>

namespace {

struct Record {
    size_t term;
    std::string snippet;
    bool operator==(const Record&) const = default;
};

std::vector<Record> Scan(const std::string& line, std::vector<std::string> terms, bool caseSensitive = false) {
    engine::TermSet set(std::move(terms), caseSensitive);
    std::vector<Record> records;
    engine::ScanLine(engine::SpanText(reinterpret_cast<const uint8_t*>(line.data()), line.size()), set,
                     [&](size_t t, std::string_view snippet) {
                         records.push_back({t, std::string(snippet)});
                         return true;
                     });
    return records;
}

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

TEST(LineScan, TermAtTheFirstCharacterTakesTheLinesFirst200Characters) {
    const std::string line = "term" + Repeat('x', 300);
    const auto records = Scan(line, {"term"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].snippet, line.substr(0, 200));
}

TEST(LineScan, SecondOccurrenceWithin200CharactersIsNotReported) {
    const std::string near = Repeat('.', 10) + "hit" + Repeat('.', 147) + "hit" + Repeat('.', 50);
    EXPECT_EQ(Scan(near, {"hit"}).size(), 1u);
    const std::string far = Repeat('.', 10) + "hit" + Repeat('.', 247) + "hit" + Repeat('.', 50);
    EXPECT_EQ(Scan(far, {"hit"}).size(), 2u);
}

TEST(LineScan, SnippetLeadsBy100CharactersAndTrimsSpaces) {
    const std::string line = Repeat('a', 150) + "  hit  " + Repeat('b', 300);
    const auto records = Scan(line, {"hit"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].snippet, line.substr(52, 200));
    EXPECT_EQ(Scan("   hit   ", {"hit"})[0].snippet, "hit");
}

TEST(LineScan, LaterTermsSearchOnlyWhatEarlierTermsLeft) {
    // "beta" lies within 200 characters after "alpha": it is not reported.
    EXPECT_EQ(Scan("alpha beta", {"alpha", "beta"}), (std::vector<Record>{{0, "alpha beta"}}));
    // "beta" first in the line but second in the list: alpha is searched first, and beta
    // is then searched only after alpha's hit, where it is not: alpha alone is reported.
    const std::string line = "beta " + Repeat('-', 300) + " alpha";
    const auto records = Scan(line, {"alpha", "beta"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].term, 0u);
}

TEST(LineScan, TrailingSpaceBelongsToTheTerm) {
    EXPECT_TRUE(Scan("the cat sat", {"cat "}).size() == 1);
    EXPECT_TRUE(Scan("the catalogue", {"cat "}).empty());
}

TEST(LineScan, CaselessComparesUpperCasedCharacters) {
    EXPECT_EQ(Scan("Caf\xC3\xA9 au lait", {"CAF\xC3\x89"}).size(), 1u);
    EXPECT_EQ(Scan("Caf\xC3\xA9 au lait", {"CAF\xC3\x89"}, true).size(), 0u);
    EXPECT_EQ(Scan("HeLLo", {"hello"}).size(), 1u);
    // Long s upper-cases to S; the Kelvin sign upper-cases to itself, not to K.
    EXPECT_EQ(Scan("\xC5\xBFun", {"sun"}).size(), 1u);
    EXPECT_EQ(Scan("\xE2\x84\xAA", {"k"}).size(), 0u);
}

TEST(LineScan, CountsCharactersNotBytes) {
    // 150 two-byte characters before the hit: the lead is 100 of them.
    std::string line;
    for (int i = 0; i < 150; ++i) line += "\xC3\xA9";
    line += "hit";
    const auto records = Scan(line, {"hit"});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].snippet, line.substr(100, 203));
}

TEST(LineScan, InvalidBytesAreCharactersOfTheirOwn) {
    EXPECT_EQ(Scan("a\xFF"
                   "b",
                   {"\xFF"})
                  .size(),
              1u);
    // A lone continuation byte does not match inside a valid character.
    EXPECT_TRUE(Scan("caf\xC3\xA9", {"\xA9"}, true).empty());
    EXPECT_EQ(Scan("x\xA9y", {"\xA9"}, true).size(), 1u);
}

} // namespace
