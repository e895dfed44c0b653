// What a long term list costs before the first byte is searched: the time and peak
// memory of turning a terms text into the term list, the term set and its compiled
// database. Run it under /usr/bin/time -v for the peak of the whole process.
#include "engine/TermList.h"
#include "engine/TermSet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

// The process's peak resident memory so far, in MiB.
long PeakMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

// Word-like terms of 5 to 14 letters, the same for the same count.
std::string MakeTermsText(size_t count) {
    std::mt19937 rng(1234567u);
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        const size_t length = 5 + rng() % 10;
        for (size_t k = 0; k < length; ++k) text += char('a' + rng() % 26);
        text += '\n';
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    bool caseSensitive = false, lines = false;
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0)
            caseSensitive = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            lines = true;
        else
            count = size_t(std::strtoull(argv[i], nullptr, 10));
    }
    if (count == 0) {
        std::fprintf(stderr, "usage: term-memory [-c] [-s] COUNT\n"
                             "  -c case-sensitive, -s the database of a search with found text\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };

    auto t0 = Clock::now();
    const std::string text = MakeTermsText(count);
    std::printf("terms text   %8.2f s  %6ld MiB peak  (%zu bytes)\n", seconds(t0), PeakMiB(), text.size());
    t0 = Clock::now();
    std::vector<std::string> list = engine::BuildTermList(text);
    std::printf("term list    %8.2f s  %6ld MiB peak\n", seconds(t0), PeakMiB());
    t0 = Clock::now();
    engine::TermSet terms(std::move(list), caseSensitive);
    std::printf("term set     %8.2f s  %6ld MiB peak\n", seconds(t0), PeakMiB());
    t0 = Clock::now();
    const auto* dbs =
        lines ? terms.linesDatabases(terms.preferredSpace()) : terms.presenceDatabases(terms.preferredSpace());
    std::printf("databases    %8.2f s  %6ld MiB peak  (%zu)\n", seconds(t0), PeakMiB(), dbs->size());
    return 0;
}
