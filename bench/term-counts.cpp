// What counting every term's files and lines costs a search: the same searches with
// the counts off and on, alternating, over a corpus of dictionary text made here
// (the same for the same size), median of the runs. Only the ratio of one run means
// anything on a shared machine.
#include "engine/SearchEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words() {
    std::ifstream in("/usr/share/dict/words");
    std::vector<std::string> words;
    std::string word;
    while (std::getline(in, word))
        if (word.size() >= 4 && word.find('\'') == std::string::npos) words.push_back(word);
    return words;
}

// `files` files of `fileBytes` bytes of words in 80-character lines.
void MakeCorpus(const fs::path& folder, const std::vector<std::string>& words, int files, size_t fileBytes) {
    std::mt19937 rng(20261214u);
    fs::create_directories(folder);
    for (int f = 0; f < files; ++f) {
        std::string text;
        size_t line = 0;
        while (text.size() < fileBytes) {
            const std::string& w = words[rng() % words.size()];
            if (line + w.size() + 1 > 80) {
                text += '\n';
                line = 0;
            }
            text += w;
            text += ' ';
            line += w.size() + 1;
        }
        std::ofstream(folder / ("f" + std::to_string(f) + ".txt"), std::ios::binary) << text;
    }
}

// `count` words, half of them in the text and half made absent by a suffix no word has.
std::string TermsText(const std::vector<std::string>& words, size_t count) {
    std::mt19937 rng(7u);
    std::string text;
    for (size_t i = 0; i < count; ++i) text += words[rng() % words.size()] + (i % 2 ? "qzx\n" : "\n");
    return text;
}

// The process's processor time so far, every thread's, user and system.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timing {
    double wall;
    double cpu; // less moved than the wall time by what else runs on the machine
};

Timing Time(const engine::SearchOptions& options) {
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    engine::SearchEngine searchEngine(progress, gate);
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    searchEngine.run(options);
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), CpuSeconds() - cpu};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The search with the counts off and on, alternating, `runs` times each after a round
// that warms the page cache: the medians and their ratios as table cells.
std::string Compare(engine::SearchOptions options, int runs) {
    std::vector<double> off, on, cpuOff, cpuOn;
    for (int r = -1; r < runs; ++r) {
        options.countTerms = false;
        const Timing a = Time(options);
        options.countTerms = true;
        const Timing b = Time(options);
        if (r < 0) continue;
        off.push_back(a.wall);
        on.push_back(b.wall);
        cpuOff.push_back(a.cpu);
        cpuOn.push_back(b.cpu);
    }
    char cells[160];
    std::snprintf(cells, sizeof cells, "%.3f | %.3f | %.3f | %.3f | %.3f | %.3f |", Median(off), Median(on),
                  Median(on) / Median(off), Median(cpuOff), Median(cpuOn), Median(cpuOn) / Median(cpuOff));
    return cells;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const unsigned threads = argc > 2 ? unsigned(std::atoi(argv[2])) : 2;
    const std::vector<std::string> words = Words();
    if (words.empty()) {
        std::fprintf(stderr, "term-counts: /usr/share/dict/words is missing (package wamerican)\n");
        return 2;
    }
    const fs::path root = fs::temp_directory_path() / ("term-counts-" + std::to_string(getpid()));
    MakeCorpus(root / "dictionary", words, 512, 256 << 10);
    // Few words, most of them terms: hits all over every line, and with found text many
    // terms under an earlier hit's snippet, which the counts look for on their own.
    const std::vector<std::string> few(words.begin(), words.begin() + 2000);
    MakeCorpus(root / "dense", few, 128, 256 << 10);

    std::printf("| corpus | terms | case | found text | counts off s | counts on s | on/off | CPU off s | CPU on s "
                "| CPU on/off |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (const char* corpus : {"dictionary", "dense"}) {
        const bool dense = std::string(corpus) == "dense";
        for (const size_t count : {10u, 100u, 1000u}) {
            for (const bool caseSensitive : {false, true}) {
                for (const bool showFoundText : {false, true}) {
                    engine::SearchOptions options;
                    options.folder = (root / corpus).string();
                    options.termsText = TermsText(dense ? few : words, count);
                    options.caseSensitive = caseSensitive;
                    options.showFoundText = showFoundText;
                    options.threads = threads;
                    options.resultsFile = (root / "found.txt").string();
                    std::printf("| %s | %zu | %s | %s | %s\n", corpus, count, caseSensitive ? "yes" : "no",
                                showFoundText ? "on" : "off", Compare(options, runs).c_str());
                    std::fflush(stdout);
                }
            }
        }
    }
    fs::remove_all(root);
    return 0;
}
