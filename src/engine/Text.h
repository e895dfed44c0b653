#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits text into lines ending at CR, LF or CR LF; a final line without an end counts.
std::vector<std::string_view> SplitLines(std::string_view text);

// Replaces every occurrence of `find` in `text` (compared without regard to case),
// starting again from the first character after each replacement. `replacement` must
// not contain `find`, or the loop would never end; callers only collapse separators.
std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement);

// The path line of a results entry: folder, one "/", name, with every run of "/"
// reduced to one, so a root folder or a folder given with a trailing "/" both work.
std::string JoinPath(std::string_view folder, std::string_view name);

// A folder path with exactly one trailing "/".
std::string WithTrailingSlash(std::string folder);

// A number in the "#,###" pattern: groups of three joined by `separator`, no
// decimals (halves round away from zero), and an empty text for a value that rounds to 0.
std::string FormatGrouped(double value, std::string_view separator);
std::string FormatGrouped(int64_t value, std::string_view separator);

// The thousands separator of the user's locale, or "," where the locale has none, so
// the window program and the command line write the same results file.
std::string SystemGroupSeparator();

} // namespace engine
