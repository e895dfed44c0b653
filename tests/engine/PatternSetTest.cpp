// Search terms as patterns: which are refused and what the refusal says, and where the
// occurrences of the others start, with and without case and whole words.
#include "engine/PatternSet.h"
#include "engine/SearchError.h"
#include "engine/TermList.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A pattern set made from a terms text as a terms box gives it.
std::unique_ptr<engine::PatternSet> FromTermsText(std::string_view termsText, bool caseSensitive) {
    // Receives the line number of each pattern. A pattern's place in the list is not enough for
    // the refusal message, since empty lines yield no pattern but still count as lines.
    std::vector<size_t> lines;
    std::vector<std::string> patterns = engine::BuildTermList(termsText, {}, &lines);
    return std::make_unique<engine::PatternSet>(std::move(patterns), lines, caseSensitive);
}

struct RefusedCase {
    const char* name;
    std::string termsText;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, NamesTheLineThePatternAndWhy) {
    const RefusedCase& c = GetParam();
    // The refusal has to read the same with and without case. ADD_FAILURE does not end the test,
    // so the second setting is tried even when the first was wrongly accepted.
    for (const bool caseSensitive : {false, true}) {
        try {
            FromTermsText(c.termsText, caseSensitive);
            ADD_FAILURE() << "not refused, case sensitive " << caseSensitive;
        } catch (const engine::SearchError& e) {
            EXPECT_EQ(e.what(), c.message) << "case sensitive " << caseSensitive;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusedCase{"OpenGroup", "ok\n\n  \nfoo\na(b", "terms line 5: `a(b` \u2014 missing close parenthesis"},
        RefusedCase{"LineEndsOfEveryKind", "a\r\nb\rc\n[xy", "terms line 4: `[xy` \u2014 unterminated character class"},
        RefusedCase{"UnmatchedClose", "ab)", "terms line 1: `ab)` \u2014 unmatched close parenthesis"},
        RefusedCase{"Backreference", "x\n(a)\\1", "terms line 2: `(a)\\1` \u2014 backreferences are not supported"},
        RefusedCase{"Lookahead", "foo(?=bar)",
                    "terms line 1: `foo(?=bar)` \u2014 lookahead and lookbehind are not supported"},
        RefusedCase{"Lookbehind", "(?<!x)y",
                    "terms line 1: `(?<!x)y` \u2014 lookahead and lookbehind are not supported"},
        RefusedCase{"WordBoundary", "\\bfoo",
                    "terms line 1: `\\bfoo` \u2014 \\b and \\B are not supported; search with whole words instead"},
        RefusedCase{"KeepOut", "ab\\Kc", "terms line 1: `ab\\Kc` \u2014 \\K is not supported"},
        RefusedCase{"MatchStart", "\\Gab", "terms line 1: `\\Gab` \u2014 \\G is not supported"},
        RefusedCase{"Grapheme", "a\\X", "terms line 1: `a\\X` \u2014 \\X is not supported"},
        RefusedCase{"AtomicGroup", "(?>ab)c", "terms line 1: `(?>ab)c` \u2014 atomic groups are not supported"},
        RefusedCase{"Optional", "ok\na?",
                    "terms line 2: `a?` \u2014 it can match an empty text, so it would be found everywhere"},
        RefusedCase{"EmptyAtAWord", "x*(?:y|)",
                    "terms line 1: `x*(?:y|)` \u2014 it can match an empty text, so it would be found everywhere"},
        RefusedCase{"AnchorsOnly", "^$",
                    "terms line 1: `^$` \u2014 it can match an empty text, so it would be found everywhere"},
        RefusedCase{"StartAnchorInAnAlternative", "a|^b",
                    "terms line 1: `a|^b` \u2014 `^` and `\\A` are supported only at the start of the whole pattern"},
        RefusedCase{"NotUtf8", "ok\n\xff", "terms line 2: `\xff` \u2014 not valid UTF-8"},
        RefusedCase{"FirstRefusedOnly", "a(\nb[", "terms line 1: `a(` \u2014 missing close parenthesis"}));

TEST(PatternRefusal, UnknownMessagesAreShownAsTheCompilerSaysThem) {
    // A message without a wording of its own loses its final period and the capital of its first
    // word. The next check shows the exception: POSIX, written all in capitals, keeps them.
    EXPECT_EQ(engine::PlainPatternRefusal("Invalid repeat at index 3."), "invalid repeat at index 3");
    EXPECT_EQ(engine::PlainPatternRefusal("POSIX collating elements are not supported."),
              "POSIX collating elements are not supported");
}

// The expected starts are byte offsets in the UTF-8 line, not character positions: in
// CaselessUnicode the second word starts at 6, after two letters of two bytes, a T and a space.
struct StartCase {
    const char* name;
    std::string pattern;
    bool caseSensitive;
    bool wholeWord;
    std::string line;
    std::vector<uint64_t> starts; // of the occurrences that count, each once, in order
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// The starts firstCounted() walks through from the line's start.
std::vector<uint64_t> CountedStarts(engine::PatternSet::Scanner& scanner, const engine::MatchRule& rule) {
    std::vector<uint64_t> starts;
    // Going on from at + 1, not from the end of the occurrence, also yields overlapping starts: a+
    // in "baaa" gives 1, 2 and 3. UINT64_MAX means none is left and is tested before the addition,
    // which would wrap it to 0.
    for (uint64_t at = scanner.firstCounted(0, 0, rule); at != UINT64_MAX; at = scanner.firstCounted(0, at + 1, rule))
        starts.push_back(at);
    return starts;
}

class Starts : public testing::TestWithParam<StartCase> {};

TEST_P(Starts, AreTheLeftmostOfEachOccurrenceThatCounts) {
    const StartCase& c = GetParam();
    const engine::PatternSet set({c.pattern}, {1}, c.caseSensitive);
    EXPECT_EQ(set.pattern(0), c.pattern);
    engine::PatternSet::Scanner scanner(set);
    // Must come before CountedStarts(), since firstCounted() answers for the line last given to
    // find().
    scanner.find(c.line);
    EXPECT_EQ(CountedStarts(scanner, engine::MatchRule(c.wholeWord)), c.starts);
}

// UnicodeWordClass expects 0 and 2 but not 1, which is the second byte of the first letter. In
// WholeWordsDigits the three digits also occur inside "41234" and "1234", where a neighbouring
// digit rules them out, so only 11 counts. NoFullFolding shows that one letter is not matched with
// the two it would fold to.
INSTANTIATE_TEST_SUITE_P(
    Cases, Starts,
    testing::Values(StartCase{"Class", "ident_[0-9]+", true, false, "x ident_42 ident_7 ident_", {2, 11}},
                    StartCase{"EveryStartThatReachesAnEnd", "a+b", true, false, "xxaaab aab", {2, 3, 4, 7, 8}},
                    StartCase{"CaseSensitive", "Foo", true, false, "foo Foo FOO", {4}},
                    StartCase{"CaselessAscii", "Foo", false, false, "foo Foo FOO", {0, 4, 8}},
                    StartCase{"CaselessUnicode", "\u00e9t\u00e9", false, false, "\u00c9T\u00c9 \u00e9t\u00c9", {0, 6}},
                    StartCase{"CaselessSigmaForms", "\u03c3", false, false, "\u03a3\u03c2", {0, 2}},
                    StartCase{"NoFullFolding", "stra\u00dfe", false, false, "STRASSE", {}},
                    StartCase{"UnicodeWordClass", "\\w+j", true, false, "\u010daj", {0, 2}},
                    StartCase{"LineStart", "^foo", true, false, "foo foo", {0}},
                    StartCase{"LineStartEscaped", "\\Afoo", true, false, "foo foo", {0}},
                    StartCase{"LineEnd", "bar$", true, false, "bar bar", {4}},
                    StartCase{"CaretInAClassIsNoAnchor", "[x^]y", true, false, "^y xy", {0, 3}},
                    StartCase{"EveryStartOfARun", "a+", true, false, "baaa", {1, 2, 3}},
                    StartCase{"AlternativesOfOtherLengths", "ab|b{3}|c", true, false, "xbbbab c", {1, 4, 7}},
                    StartCase{"WholeWordsSkipAPart", "an+", false, true, "annual ANN", {7}},
                    StartCase{"WithoutWholeWordsThePartCounts", "an+", false, false, "annual ANN", {0, 7}},
                    StartCase{"WholeWordsDigits", "12[0-9]", true, true, "41234 1234 123", {11}},
                    StartCase{"WholeWordsUnicodeLetterBefore", "ab", true, true, "\u00e9ab ab", {5}}));

TEST(PatternSet, ReportsEachPatternByItsListPosition) {
    // The first and last patterns are equal on purpose: each must be reported under its own
    // position, not merged into one.
    const engine::PatternSet set({"b+", "[0-9]{2}", "b+"}, {1, 2, 3}, true);
    engine::PatternSet::Scanner scanner(set);
    // A set, because a pattern may be reported at more than one end in the line; only which
    // patterns occur matters here.
    std::set<uint32_t> seen;
    for (const engine::PatternEnd& o : scanner.find("abb 42")) seen.insert(o.pattern);
    EXPECT_EQ(seen, (std::set<uint32_t>{0, 1, 2}));
    // The default rule does not ask for whole words: the b expected at 1 below follows the letter
    // a, which a whole-word rule would reject.
    const engine::MatchRule literal;
    EXPECT_EQ(scanner.firstCounted(1, 0, literal), 4u);
    EXPECT_EQ(scanner.firstCounted(2, 0, literal), 1u);
    // A later line forgets the earlier one's occurrences.
    scanner.find("no digits");
    EXPECT_EQ(scanner.firstCounted(1, 0, literal), UINT64_MAX);
}

} // namespace
