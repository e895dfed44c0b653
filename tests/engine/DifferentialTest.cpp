// The fast engine against the plain reference: random files and random term lists,
// every mode, small read buffers so that matches and lines straddle buffer edges.
#include "PatternTerms.h"
#include "ReferenceSearch.h"
#include "TestFolder.h"

#include "engine/CaseKey.h"
#include "engine/FolderListing.h"
#include "engine/LineEnds.h"
#include "engine/SearchEngine.h"
#include "engine/TermList.h"
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <unistd.h>
#include <utility>

namespace {

const std::vector<std::string> kPieces = {
    "a",
    "b",
    "A",
    "B",
    "k",
    "K",
    "s",
    "S",
    "i",
    "I",
    " ",
    "  ",
    "\t",
    "\"",
    "x",
    "yz",
    "\r",
    "\n",
    "\r\n",
    "\n\r",
    "\xC3\xA9" /*é*/,
    "\xC3\x89" /*É*/,
    "\xC3\x9F" /*ß*/,
    "\xE1\xBA\x9E" /*ẞ*/,
    "\xC5\xBF" /*ſ*/,
    "\xC4\xB1" /*ı*/,
    "\xC4\xB0" /*İ*/,
    "\xE2\x84\xAA" /*Kelvin*/,
    "\xCF\x83" /*σ*/,
    "\xCF\x82" /*ς*/,
    "\xCE\xA3" /*Σ*/,
    "\xC3" /*cut*/,
    "\xFF",
    "\x80",
    "\xE2\x82" /*cut*/,
    "\xF0\x9F\x98\x80" /*emoji*/,
};

// What sits beside a word or is one: digits, connector punctuation, marks, other
// scripts' letters and digits, and plain punctuation.
const std::vector<std::string> kWordPieces = {
    "_",
    "1",
    "9",
    "-",
    ".",
    "+",
    "\xCC\x81" /*combining acute*/,
    "\xE2\x80\xBF" /*undertie*/,
    "\xD9\xA3" /*Arabic-Indic three*/,
    "\xE4\xB8\xAD" /*CJK*/,
    "\xE2\x80\x94" /*em dash*/,
    "\xC2\xA0" /*no-break space*/,
};

// The pieces a text is made of; `words` adds kWordPieces to them.
const std::vector<std::string>& PiecesOf(bool words, bool patterns) {
    static const std::vector<std::string> withWords = [] {
        std::vector<std::string> all = kPieces;
        all.insert(all.end(), kWordPieces.begin(), kWordPieces.end());
        return all;
    }();
    return patterns ? pattern_terms::Pieces() : words ? withWords : kPieces;
}

std::string RandomText(std::mt19937& rng, size_t pieces, bool allowBreaks, bool words = false, bool patterns = false) {
    const std::vector<std::string>& from = PiecesOf(words, patterns);
    std::uniform_int_distribution<size_t> pick(0, from.size() - 1);
    std::string s;
    while (pieces > 0) {
        const std::string& p = from[pick(rng)];
        if (!allowBreaks && (p.find('\r') != std::string::npos || p.find('\n') != std::string::npos)) continue;
        // Runs of one piece make long lines and repeated hits.
        const size_t repeat = rng() % 8 == 0 ? 1 + rng() % 120 : 1;
        for (size_t r = 0; r < repeat; ++r) s += p;
        --pieces;
    }
    return s;
}

std::string FlipCase(std::string s, std::mt19937& rng) {
    for (char& c : s)
        if (std::isalpha(uint8_t(c)) && rng() % 2)
            c = char(std::isupper(uint8_t(c)) ? std::tolower(c) : std::toupper(c));
    return s;
}

using NamedTexts = std::vector<std::pair<std::string, std::string>>;

// Keeps what a failing round searched and wrote in a folder of its own under the test's
// temporary folder, never at a fixed path another run may be writing; says where.
std::string KeepFailure(const NamedTexts& texts) {
    std::string folder = testing::TempDir() + "trawlix-differential-XXXXXX";
    if (!mkdtemp(folder.data())) return "nowhere (" + std::string(std::strerror(errno)) + ")";
    for (const auto& [name, text] : texts) std::ofstream(folder + "/" + name, std::ios::binary) << text;
    return folder;
}

struct Mode {
    bool caseSensitive;
    bool showFoundText;
    bool wholeWord = false;
    bool patterns = false;
    // Terms of ASCII bytes only, never cut to a matcher prefix: the lists whose whole
    // words are judged at each match, not on lines, come up in every round.
    bool asciiTerms = false;
};

// One term of a random list: a piece of a text, or some pieces of the kind, perhaps a
// pattern made of them. Never empty, never more than one line.
std::string RandomTerm(std::mt19937& rng, const std::vector<std::string>& sources, const Mode& mode) {
    const auto piece = [&] {
        std::string term;
        const std::string& src = sources[rng() % sources.size()];
        if (rng() % 3 != 0 && src.size() > 2) {
            const size_t at = rng() % src.size();
            term = src.substr(at, 1 + rng() % 6);
        } else {
            term = RandomText(rng, 1 + rng() % 3, false, mode.wholeWord, mode.patterns);
        }
        std::vector<std::string_view> lines = engine::SplitLines(term);
        term = lines.empty() ? std::string("a") : std::string(lines.front());
        // A pattern cut inside a character is no UTF-8, and one of spaces can match
        // where the list would keep none.
        if (mode.patterns && (!engine::utf8::IsValid(term) || term.find_first_not_of(' ') == std::string::npos))
            term = "a";
        return term;
    };
    std::string term = piece();
    if (mode.asciiTerms) {
        std::erase_if(term, [](char c) { return uint8_t(c) >= 0x80; });
        if (term.find_first_not_of(' ') == std::string::npos) term = "a";
    }
    // Before the pattern is made: flipped, a class's range could run backwards.
    if (rng() % 3 == 0) term = FlipCase(term, rng);
    if (!mode.patterns) return term;
    const std::string other = piece();
    return pattern_terms::Made(unsigned(rng() % pattern_terms::kWays), term, other);
}

// The files that hold a term do not depend on found text, though a term under an
// earlier hit's snippet gets no line record; and every record is counted once. Says
// what differs; nothing when all agrees.
std::string CompareWithoutFoundText(engine::SearchEngine& searchEngine, engine::SearchOptions options,
                                    const engine::TermReport& report, const std::string& results) {
    options.showFoundText = false;
    const engine::SearchResult whole = searchEngine.run(options);
    std::remove(options.resultsFile.c_str());
    if (whole.termReport->rows().size() != report.rows().size()) return "the reports differ in length";
    for (size_t i = 0; i < report.rows().size(); ++i)
        if (report.rows()[i].files != whole.termReport->rows()[i].files)
            return "term " + report.rows()[i].term + ": " + std::to_string(report.rows()[i].files) + " files, " +
                   std::to_string(whole.termReport->rows()[i].files) + " without found text";
    // Terms that compare equal share their records: each row shows them all.
    std::set<std::string> counted;
    int64_t sharedLines = 0;
    for (const engine::TermReport::Row& row : report.rows())
        if (counted.insert(options.caseSensitive || options.patterns ? row.term : engine::UpperCaseText(row.term))
                .second)
            sharedLines += row.lines;
    int64_t records = 0;
    for (size_t at = results.find("\n  Line: "); at != std::string::npos; at = results.find("\n  Line: ", at + 1))
        ++records;
    if (sharedLines != records)
        return std::to_string(sharedLines) + " lines counted, " + std::to_string(records) + " records written";
    return {};
}

class Differential : public testing::TestWithParam<Mode> {};

TEST_P(Differential, FastEngineWritesWhatTheReferenceWrites) {
    const Mode mode = GetParam();
    std::mt19937 rng(20261214u + unsigned(mode.caseSensitive) * 2 + unsigned(mode.showFoundText) +
                     unsigned(mode.wholeWord) * 4 + unsigned(mode.patterns) * 8 + unsigned(mode.asciiTerms) * 16);
    const char* roundsEnv = std::getenv("TRAWLIX_DIFF_ROUNDS");
    const int rounds = roundsEnv ? std::atoi(roundsEnv) : 120;
    for (int round = 0; round < rounds; ++round) {
        TestFolder folder;
        std::vector<reference::File> files;
        const int fileCount = 1 + int(rng() % 3);
        for (int f = 0; f < fileCount; ++f) {
            const std::string name = "f" + std::to_string(f) + ".txt";
            const std::string content = RandomText(rng, rng() % 300, true, mode.wholeWord, mode.patterns);
            files.push_back({folder.path() + "/" + name, content});
            folder.write(name, content);
        }
        std::string termsText;
        std::vector<std::string> sources;
        for (const auto& f : files) sources.push_back(f.content);
        const int termCount = 1 + int(rng() % 5);
        for (int t = 0; t < termCount; ++t) {
            const std::string term = RandomTerm(rng, sources, mode);
            termsText += term + (rng() % 5 == 0 ? "\r\n" + term : "") + (rng() % 2 ? "\n" : "\r\n");
        }
        const std::vector<std::string> terms = engine::BuildTermList(termsText);
        if (terms.empty()) continue;

        engine::SearchOptions options;
        options.folder = folder.path();
        options.termsText = termsText;
        options.caseSensitive = mode.caseSensitive;
        options.showFoundText = mode.showFoundText;
        options.wholeWord = mode.wholeWord;
        options.patterns = mode.patterns;
        options.resultsFile = folder.path() + ".found";
        options.limits.readBuffer = 16 + rng() % 200;
        // Patterns are matched on a line too long to hold only as far as it is held.
        options.limits.maxLineInMemory = rng() % 2 && !mode.patterns ? 64 : 1 << 20;
        options.limits.recordBuffer = rng() % 2 ? 100 : 1 << 20;
        options.limits.matchesPerBuffer = rng() % 2 ? 3 : 1 << 16;
        // A short matcher prefix makes most terms long ones, whose every prefix match
        // must be confirmed against the rest of the term; a database per few terms
        // makes the scans merge what several databases found.
        if (!mode.asciiTerms && rng() % 2) options.limits.matcher.prefix = 1 + rng() % 4;
        if (rng() % 2) options.limits.matcher.patternsPerDatabase = 1 + rng() % 3;
        // One thread or several: the results must not depend on it.
        options.threads = 1 + unsigned(round % 4);
        // The scanners' tables of descriptors: their own or the process's.
        options.limits.ownFileTables = round % 8 < 4;
        engine::ProgressCounters progress;
        engine::CancelGate gate;
        engine::SearchEngine searchEngine(progress, gate);
        const auto roundInput = [&] {
            NamedTexts texts = {{"terms.txt", termsText},
                                {"buffer.txt", std::to_string(options.limits.readBuffer) + " " +
                                                   std::to_string(options.limits.maxLineInMemory)}};
            for (size_t f = 0; f < files.size(); ++f)
                texts.emplace_back("file" + std::to_string(f) + ".txt", files[f].content);
            return texts;
        };
        engine::SearchResult result;
        try {
            result = searchEngine.run(options);
        } catch (const std::exception& e) {
            FAIL() << e.what() << "; the round's input is kept in " << KeepFailure(roundInput());
        }

        std::sort(files.begin(), files.end(),
                  [](const auto& a, const auto& b) { return engine::NameLess(a.path, b.path); });
        const std::string expected =
            reference::Search(files, terms, mode.caseSensitive, mode.showFoundText, mode.wholeWord, mode.patterns);
        const std::string actual = ReadFile(options.resultsFile);
        std::remove(options.resultsFile.c_str());
        std::string kept;
        if (actual != expected) {
            NamedTexts texts = roundInput();
            texts.emplace_back("actual.txt", actual);
            texts.emplace_back("expected.txt", expected);
            kept = KeepFailure(texts);
        }
        ASSERT_EQ(actual, expected) << "round " << round << " terms: [" << termsText << "] buffer "
                                    << options.limits.readBuffer << "; input and both results are kept in " << kept;
        if (mode.showFoundText) {
            const std::string differs = CompareWithoutFoundText(searchEngine, options, *result.termReport, actual);
            ASSERT_EQ(differs, "") << "round " << round << "; its input is kept in " << KeepFailure(roundInput());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, Differential,
    testing::Values(Mode{false, false}, Mode{true, false}, Mode{false, true}, Mode{true, true},
                    Mode{false, false, true}, Mode{true, false, true}, Mode{false, true, true}, Mode{true, true, true},
                    Mode{false, false, false, true}, Mode{true, false, false, true}, Mode{false, true, false, true},
                    Mode{true, true, false, true}, Mode{false, false, true, true}, Mode{false, true, true, true},
                    Mode{false, false, true, false, true}, Mode{true, false, true, false, true}),
    [](const auto& info) {
        return std::string(info.param.caseSensitive ? "CaseSensitive" : "Caseless") +
               (info.param.showFoundText ? "FoundText" : "FoundTerms") + (info.param.wholeWord ? "WholeWords" : "") +
               (info.param.patterns ? "Patterns" : "") + (info.param.asciiTerms ? "AsciiTerms" : "");
    });

} // namespace
