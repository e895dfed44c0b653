#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A number in the "#,###" pattern: groups of three joined by `separator`, no
// decimals (halves round away from zero), and an empty text for a value that rounds to 0.
std::string FormatGrouped(double value, std::string_view separator);
std::string FormatGrouped(int64_t value, std::string_view separator);

// The thousands separator of the user's locale, or "," where the locale has none, so
// the window program and the command line write the same results file.
std::string SystemGroupSeparator();

} // namespace engine
