// A file that holds a character upper-casing to an ASCII letter (here the dotless i)
// is searched in its keyed form, which copies runs of ASCII in one step: terms are
// found where the plain reference finds them, whatever the lengths of the runs around
// them and wherever the read buffers cut the text.
#include "ReferenceSearch.h"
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

struct Mode {
    bool caseSensitive;
    bool showFoundText;
    size_t readBuffer;
};

class KeyedText : public testing::TestWithParam<Mode> {};

TEST_P(KeyedText, FindsTermsAroundAndAcrossAsciiRuns) {
    const Mode mode = GetParam();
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
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = termsText;
    options.caseSensitive = mode.caseSensitive;
    options.showFoundText = mode.showFoundText;
    options.resultsFile = folder.path() + ".found";
    options.limits.readBuffer = mode.readBuffer;
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    engine::SearchEngine searchEngine(progress, gate);
    ASSERT_NO_THROW(searchEngine.run(options));
    const std::string actual = ReadFile(options.resultsFile);
    std::remove(options.resultsFile.c_str());
    EXPECT_EQ(actual, reference::Search({{path, text}}, engine::BuildTermList(termsText), mode.caseSensitive,
                                        mode.showFoundText));
}

INSTANTIATE_TEST_SUITE_P(AllModes, KeyedText,
                         testing::Values(Mode{false, false, 1 << 20}, Mode{true, false, 1 << 20},
                                         Mode{false, true, 1 << 20}, Mode{true, true, 1 << 20}, Mode{false, false, 61},
                                         Mode{true, false, 61}, Mode{false, true, 61}, Mode{true, true, 61}),
                         [](const auto& info) {
                             return std::string(info.param.caseSensitive ? "CaseSensitive" : "Caseless") +
                                    (info.param.showFoundText ? "FoundText" : "FoundTerms") +
                                    (info.param.readBuffer < 4096 ? "SmallBuffers" : "");
                         });

} // namespace
