#pragma once
#include "SearchTarget.h"

#include "engine/SearchEngine.h"

#include <vector>

namespace cli {

// Searches `targets` one after another with `options` (its folder and file set for
// each) into the results file, skipped list and term counts those options name, as
// one search: the results are each target's in the order given, the counts are their
// sums (a term is found when any target holds it), and the outcome is found when any
// found something, nothing found when any searched a file, no files when none did.
// A target that stops (a signal, a failed write) ends the whole: the ones after it
// are not searched, and a stop between two targets makes the whole a cancelled one.
// Throws what the engine throws; the results written before stay in the file.
engine::SearchResult SearchInTurn(engine::SearchEngine& searchEngine, engine::SearchOptions options,
                                  const std::vector<SearchTarget>& targets, const engine::CancelGate& gate);

} // namespace cli
