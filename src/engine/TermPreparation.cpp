#include "TermPreparation.h"

#include "SearchEngine.h"
#include "SystemMemory.h"
#include "TermList.h"

#include <chrono>

namespace engine {
namespace {

// How long preparing the terms may take before it looks at the cancel gate itself.
constexpr std::chrono::milliseconds kQuietPreparation{250};

} // namespace

std::optional<std::unique_ptr<TermSet>> PrepareTerms(const SearchOptions& options, const std::function<bool()>& stop) {
    // A cancel is honoured all along, and the compiling, which cannot be interrupted,
    // is left to finish on its own. A short preparation leaves a cancel to the first
    // cancel point of the scan, where it has always been acted on.
    const auto started = std::chrono::steady_clock::now();
    bool stopped = false;
    const auto stopHere = [&] {
        stopped = stopped || (std::chrono::steady_clock::now() - started > kQuietPreparation && stop());
        return stopped;
    };
    const MatchRule rule(options.wholeWord, options.patterns);
    const uint64_t need = TermSet::PeakMemory(options.termsText, options.limits.matcher, rule);
    const uint64_t available = AvailableMemory();
    if (available > 0 && need > available)
        throw SearchError("the search terms need about " + std::to_string(need >> 20) +
                          " MB of memory, more than the " + std::to_string(available >> 20) + " MB available");
    try {
        std::vector<size_t> lineNumbers;
        std::vector<std::string> terms =
            BuildTermList(options.termsText, stopHere, options.patterns ? &lineNumbers : nullptr);
        if (stopped) return std::nullopt;
        if (terms.empty()) return std::unique_ptr<TermSet>();
        std::unique_ptr<TermSet> set = TermSet::Prepare(std::move(terms), options.caseSensitive, stopHere,
                                                        options.limits.matcher, rule, lineNumbers);
        if (!set) return std::nullopt;
        const ScanSpace space = set->preferredSpace();
        const bool onLines = options.showFoundText || set->rule().decidesOnLines();
        const bool compiled = onLines ? set->linesDatabases(space, stopHere) != nullptr
                                      : set->presenceDatabases(space, stopHere) != nullptr;
        // Let go at once: the compiling then stops after the chunk it is in.
        if (!compiled) return std::nullopt;
        return set;
    } catch (const std::bad_alloc&) {
        throw SearchError("not enough memory for the search terms (" + std::to_string(options.termsText.size()) +
                          " bytes of terms)");
    }
}

} // namespace engine
