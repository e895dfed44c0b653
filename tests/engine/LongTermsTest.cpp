// Terms longer than the matcher takes whole: found exactly where the plain reference
// finds them, in every mode, whether the rest after the matcher's prefix lies in the
// same read buffer or in later ones.
#include "ReferenceSearch.h"
#include "SearchModes.h"
#include "TestFolder.h"

#include "engine/SearchEngine.h"
#include "engine/TermList.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& piece, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// A long line of varied text: no shorter run repeats, so a long term cut from it
// occurs once.
std::string Varied(size_t length) {
    std::string s;
    for (size_t i = 0; s.size() < length; ++i) s += std::to_string(i * 7919 % 100003) + " abc ";
    return s.substr(0, length);
}

struct Case {
    const char* name;
    std::string content;
    std::string term;
    bool caseSensitiveFinds;
    bool caselessFinds;
};

std::vector<Case> Cases() {
    const std::string text = Varied(30000);
    const std::string longTerm = text.substr(2000, 5000);
    std::string lastByteDiffers = longTerm;
    lastByteDiffers.back() = '#';
    std::string upper = longTerm;
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    const std::string accents = Repeat("\xC3\xA9t\xC3\xA9 ", 1500); // "été " in UTF-8
    std::string accentsUpper = Repeat("\xC3\x89T\xC3\x89 ", 1500);
    return {
        {"PresentInTheMiddleOfALongLine", "start\n" + text + "\nend\n", longTerm, true, true},
        {"OnlyItsPrefixPresent", "start\n" + text + "\nend\n", lastByteDiffers, false, false},
        {"PresentInOtherCase", "x\r\n" + text + "\r\n", upper, false, true},
        {"TwiceOnOneLineAndOnAnother", longTerm + " " + longTerm + "\n" + longTerm, longTerm, true, true},
        {"AtTheVeryEndOfTheFile", "x\n" + longTerm, longTerm, true, true},
        {"CutByALineEnd", longTerm.substr(0, 3000) + "\n" + longTerm.substr(3000), longTerm, false, false},
        {"NonAsciiInOtherCase", "a " + accents + " b\n", accentsUpper, false, true},
        {"MuchLongerThanAnyLimit", Repeat(text, 3) + "\n", Repeat(text, 3), true, true},
        {"AllOneCharacter", std::string(9000, 'a') + "\n" + std::string(4999, 'a'), std::string(5000, 'A'), false,
         true},
        // Matches of the prefix at every byte, open together: each earlier one fails where
        // a later one goes on (followed as one string search, not one by one).
        {"OneCharacterThenAnotherAfterALongerRun", std::string(7000, 'a') + "b", std::string(5000, 'a') + "b", true,
         true},
        {"RepeatedPieceWithTheEndOnlyOnceLate", Repeat("abc", 1500) + "abd" + Repeat("abc", 2500) + "abd\n",
         Repeat("abc", 2000) + "abd", true, true},
        {"RepeatedPieceNeverEndingAsTheTerm", Repeat("abc", 5000) + "\n" + Repeat("abc", 100),
         Repeat("abc", 2000) + "abd", false, false},
    };
}

class LongTerms : public testing::TestWithParam<SearchMode> {};

TEST_P(LongTerms, AreFoundWhereThePlainDefinitionFindsThem) {
    const SearchMode mode = GetParam();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string path = folder.write("a.txt", c.content);
        const std::string termsText = "short\n" + c.term + "\n";
        engine::SearchResult result;
        std::string actual;
        ASSERT_NO_THROW(actual = SearchedText(folder.path(), termsText, mode, &result));
        const bool finds = mode.caseSensitive ? c.caseSensitiveFinds : c.caselessFinds;
        EXPECT_EQ(result.totalFound, finds ? 1 : 0);
        EXPECT_EQ(actual, reference::Search({{path, c.content}}, engine::BuildTermList(termsText), mode.caseSensitive,
                                            mode.showFoundText));
    }
}

INSTANTIATE_TEST_SUITE_P(AllModes, LongTerms, testing::ValuesIn(EverySearchMode(1000)),
                         [](const auto& info) { return SearchModeName(info.param); });

} // namespace
