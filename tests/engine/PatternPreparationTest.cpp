// Preparing a list of patterns: what it is estimated to need before it starts, and a
// stop while the matcher compiles it.
#include "TestFolder.h"

#include "engine/SearchEngine.h"
#include "engine/SystemMemory.h"
#include "engine/TermSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>

namespace {

std::string Lines(size_t count, const std::function<std::string(size_t)>& line) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
}

struct MemoryCase {
    const char* name;
    std::string terms;
    bool patterns;
    uint64_t measuredMiB; // peak resident memory of trawlix-search -q over a one-line file, less its own
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.name;
}

class PreparationMemory : public testing::TestWithParam<MemoryCase> {};

// The up-front check refuses a list only by this estimate: one below what preparing the
// list was measured to take would let a list too big for memory start.
TEST_P(PreparationMemory, EstimateIsAtLeastWhatPreparingTheListTook) {
    const MemoryCase& c = GetParam();
    const uint64_t estimate = engine::TermSet::PeakMemory(c.terms, {}, engine::MatchRule(false, c.patterns));
    EXPECT_GE(estimate >> 20, c.measuredMiB);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PreparationMemory,
    testing::Values(
        MemoryCase{"Literals", Lines(10000, [](size_t i) { return "ident" + std::to_string(i) + "_"; }), false, 26},
        MemoryCase{"LiteralPatterns", Lines(10000, [](size_t i) { return "ident" + std::to_string(i) + "_"; }), true,
                   67},
        MemoryCase{"ClassRepeated", Lines(10000, [](size_t i) { return "ident" + std::to_string(i) + "_[0-9]+"; }),
                   true, 102},
        MemoryCase{"FewUnicodeClasses", Lines(10, [](size_t i) { return "id" + std::to_string(i) + "x\\w+z"; }), true,
                   13},
        MemoryCase{"UnicodeClasses", Lines(100, [](size_t i) { return "id" + std::to_string(i) + "x\\w+z"; }), true,
                   39},
        MemoryCase{"ManyUnicodeClasses", Lines(300, [](size_t i) { return "id" + std::to_string(i) + "x\\w+z"; }), true,
                   105},
        MemoryCase{"NamedClasses", Lines(300, [](size_t i) { return "id" + std::to_string(i) + "x[[:alpha:]]+z"; }),
                   true, 322}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreparationMemoryCheck, RefusesAPatternListTooBigBeforeAnyFileIsSearched) {
    TestFolder folder;
    folder.write("a.txt", "a");
    engine::SearchOptions options;
    options.folder = folder.path();
    // One pattern, repeated: prepared, it would take little, but the check comes before
    // the list is read, and judges it by its lines: 9 KB each was measured for patterns.
    constexpr uint64_t kLines = 4000000;
    if (engine::AvailableMemory() > kLines * (9 << 10)) GTEST_SKIP() << "this machine has the memory for the list";
    options.termsText = Lines(kLines, [](size_t) { return "a"; });
    options.patterns = true;
    options.resultsFile = folder.path() + ".found";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    try {
        engine::SearchEngine(progress, gate).run(options);
        ADD_FAILURE() << "not refused";
    } catch (const engine::SearchError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("the search terms need about ")) << message;
        EXPECT_NE(message.find(" MB of memory, more than the "), std::string::npos) << message;
    }
    EXPECT_EQ(progress.filesRead.load(), 0);
    std::remove(options.resultsFile.c_str());
}

// Compiling these takes minutes (Unicode classes); a stop must not wait for it. The run
// ends as a cancel at the first cancel point would: the results file started anew, empty.
TEST(PatternPreparationStop, EndsTheRunWithoutWaitingForTheCompiler) {
    TestFolder folder;
    folder.write("a.txt", "id1xaz");
    engine::SearchOptions options;
    options.folder = folder.path();
    options.termsText = Lines(1000, [](size_t i) { return "id" + std::to_string(i) + "x\\w+z"; });
    options.patterns = true;
    options.resultsFile = folder.path() + ".found";
    std::FILE* old = std::fopen(options.resultsFile.c_str(), "wb");
    ASSERT_TRUE(old);
    std::fputs("old results", old);
    std::fclose(old);
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    gate.stop();
    engine::SearchEngine searchEngine(progress, gate);
    auto run = std::async(std::launch::async, [&] { return searchEngine.run(options); });
    // A guard only: the list alone would take far longer to compile.
    const bool ended = run.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    ASSERT_TRUE(ended) << "the run waited for the compiler";
    const engine::SearchResult result = run.get();
    EXPECT_EQ(result.outcome, engine::SearchOutcome::Cancelled);
    EXPECT_EQ(result.filesRead, 0);
    EXPECT_EQ(ReadFile(options.resultsFile), "");
    std::remove(options.resultsFile.c_str());
}

} // namespace
