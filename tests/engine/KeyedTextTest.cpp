// A file that holds a character upper-casing to an ASCII letter (here the dotless i)
// is searched in its keyed form, which copies runs of ASCII in one step: terms are
// found where the plain reference finds them, whatever the lengths of the runs around
// them and wherever the read buffers cut the text.
#include "ReferenceSearch.h"
#include "SearchModes.h"
#include "TestFolder.h"

#include "engine/SearchEngine.h"
#include "engine/TermList.h"

#include <gtest/gtest.h>

namespace {

// ASCII runs of every length from 0 to 19 between non-ASCII characters, an invalid
// byte and line ends, each run its own mix of cases so that runs are told apart.
std::string MixedRuns() {
    const char* between[] = {"\xC4\xB1", "\xC3\xA9", "\xFF", "\n", "\xE2\x82\xAC"};
    std::string text;
    for (int round = 0; round < 3; ++round) {
        for (size_t length = 0; length < 20; ++length) {
            for (size_t i = 0; i < length; ++i) {
                const char letter = char('a' + (length * 7 + i * 3 + size_t(round)) % 26);
                text += (i + size_t(round)) % 3 == 0 ? char(letter - 32) : letter;
            }
            text += between[(length + size_t(round)) % 5];
        }
    }
    return text;
}

class KeyedText : public testing::TestWithParam<SearchMode> {};

TEST_P(KeyedText, FindsTermsAroundAndAcrossAsciiRuns) {
    const SearchMode mode = GetParam();
    const std::string text = MixedRuns();
    // Terms cut from the text at many places and lengths, so that they start, end and
    // cross every kind of run boundary; a few in other case and one absent.
    std::string termsText = "absentterm\n";
    for (size_t start = 0; start + 12 < text.size(); start += 37) {
        std::string term = text.substr(start, 3 + start % 10);
        if (term.find('\n') != std::string::npos) continue;
        termsText += term + "\n";
        if (start % 3 == 0) {
            for (char& c : term) c = char(std::toupper(uint8_t(c)));
            termsText += term + "\n";
        }
    }
    TestFolder folder;
    const std::string path = folder.write("a.txt", text);
    std::string actual;
    ASSERT_NO_THROW(actual = SearchedText(folder.path(), termsText, mode));
    EXPECT_EQ(actual, reference::Search({{path, text}}, engine::BuildTermList(termsText), mode.caseSensitive,
                                        mode.showFoundText));
}

INSTANTIATE_TEST_SUITE_P(AllModes, KeyedText, testing::ValuesIn(EverySearchMode(61)),
                         [](const auto& info) { return SearchModeName(info.param); });

} // namespace
