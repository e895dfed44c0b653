/*
 * Settles how many threads may scan, and runs each search as a Run that lives for one call, after
 * resetting the progress.
 */
#include "SearchEngine.h"

#include "Run.h"

#include <algorithm>
#include <thread>

namespace engine {
namespace {

// Scanning threads at most, in all and per processor.
constexpr unsigned kMaxThreads = 64;
constexpr unsigned kMaxThreadsPerProcessor = 4;

} // namespace

unsigned ScanThreadCount(unsigned requested) {
    // hardware_concurrency() may return 0 when unknown. On 2 processors the cap is 8: a request
    // for 20 gives 8, and 0 gives 2.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned cap = std::min(kMaxThreadsPerProcessor * processors, kMaxThreads);
    return std::min(requested ? requested : processors, cap);
}

SearchEngine::SearchEngine(ProgressCounters& progress, CancelGate& cancel) : progress_(progress), cancel_(cancel) {}

SearchResult SearchEngine::run(const SearchOptions& options) {
    progress_.reset();
    return Run(options, progress_, cancel_).execute();
}

} // namespace engine
