// The matcher floor of the benchmarks: the time the term databases of a search take to
// scan every byte of a folder's files already in memory, with N threads and nothing
// else (no reading, no line rules, no output). A search of a long term list cannot be
// faster than this; trawlix-search's time over it is what the rest of the search costs.
#include "engine/TermList.h"
#include "engine/TermSet.h"

#include <hs/hs.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int OnMatch(unsigned, unsigned long long, unsigned long long, unsigned, void*) {
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool caseSensitive = false, lines = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0)
            caseSensitive = true;
        else if (std::strcmp(argv[i], "-s") == 0)
            lines = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: matcher-floor [-c] [-s] THREADS TERMS-FILE FOLDER\n"
                             "  -c case-sensitive, -s the database of a search with found text\n");
        return 2;
    }
    const unsigned threads = unsigned(std::max(1, std::atoi(args[0].c_str())));
    engine::TermSet terms(engine::BuildTermList(ReadAll(args[1])), caseSensitive);
    const engine::ScanSpace space = terms.preferredSpace();
    const std::vector<const hs_database_t*>& dbs =
        *(lines ? terms.linesDatabases(space) : terms.presenceDatabases(space));

    std::vector<std::string> files;
    uint64_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(args[2]))
        if (e.is_regular_file()) {
            files.push_back(ReadAll(e.path()));
            bytes += files.back().size();
        }
    if (space == engine::ScanSpace::Keyed)
        for (std::string& f : files) {
            std::string keyed;
            terms.ToKeyed(reinterpret_cast<const uint8_t*>(f.data()), f.size(), true, keyed);
            f = std::move(keyed);
        }

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // A long list is compiled into several databases; each scans every file.
            hs_scratch_t* scratch = nullptr;
            std::vector<hs_stream_t*> streams;
            for (const hs_database_t* db : dbs) {
                hs_alloc_scratch(db, &scratch);
                hs_open_stream(db, 0, &streams.emplace_back());
            }
            for (size_t i = next++; i < files.size(); i = next++) {
                for (hs_stream_t* stream : streams) {
                    hs_reset_stream(stream, 0, nullptr, nullptr, nullptr);
                    hs_scan_stream(stream, files[i].data(), unsigned(files[i].size()), 0, scratch, OnMatch, nullptr);
                }
            }
            for (hs_stream_t* stream : streams) hs_close_stream(stream, nullptr, nullptr, nullptr);
            hs_free_scratch(scratch);
        });
    }
    for (auto& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu files, %llu bytes, %s space, scanned in %.3f s (%.0f MB/s per thread)\n", files.size(),
                (unsigned long long)bytes, space == engine::ScanSpace::Raw ? "raw" : "keyed", seconds,
                double(bytes) / 1e6 / seconds / threads);
    return 0;
}
