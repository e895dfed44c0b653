/*
 * Rounds doubles to whole numbers and groups digits in threes from the right; the locale's
 * separator is looked up once, on first use, and then kept.
 */
#include "GroupedNumbers.h"

#include <clocale>
#include <cmath>
#include <langinfo.h>

namespace engine {

std::string FormatGrouped(int64_t value, std::string_view separator) {
    if (value == 0) return {};
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest int64_t from overflowing: -5 gives 4, then 5.
    std::string digits = std::to_string(negative ? -(value + 1) + uint64_t(1) : uint64_t(value));
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // For 1234567, n is 7, so separators go in before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out.append(separator);
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string FormatGrouped(double value, std::string_view separator) {
    return FormatGrouped(int64_t(std::llround(value)), separator);
}

std::string SystemGroupSeparator() {
    static const std::string separator = [] {
        // Read the user's numeric locale without leaving it switched for the process.
        locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
        std::string sep;
        if (loc != locale_t(0)) {
            if (const char* s = nl_langinfo_l(THOUSEP, loc)) sep = s;
            freelocale(loc);
        }
        return sep.empty() ? std::string(",") : sep;
    }();
    return separator;
}

} // namespace engine
