#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits text into lines ending at CR, LF or CR LF; a final line without an end counts.
std::vector<std::string_view> SplitLines(std::string_view text);

// The search terms of a terms box: its lines in order, without the lines that are
// empty or hold only spaces. Kept lines stay untrimmed and repeats stay repeated,
// because a term's spaces are part of what the user asked for.
std::vector<std::string> BuildTermList(std::string_view termsText);

} // namespace engine
