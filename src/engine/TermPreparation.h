#pragma once
#include "TermSet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct SearchOptions;

// Builds the term set of a search and compiles its matcher, so that terms the matcher
// refuses fail the run before it starts. A list of millions of terms takes a while:
// `stop` (a cancel point, asked only once the preparation has taken a moment) ends it
// early. Returns none when it was stopped, a null set when the list holds no terms.
// Throws SearchError when the terms need more memory than there is.
std::optional<std::unique_ptr<TermSet>> PrepareTerms(const SearchOptions& options, const std::function<bool()>& stop);

} // namespace engine
