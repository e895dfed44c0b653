/*
 * Text helpers for splitting lines, joining paths and writing grouped numbers. JoinPath builds on
 * ReplaceAll, which searches caselessly by decoded characters and so has to work out the byte
 * length of each match separately. The rounding overload of FormatGrouped passes its result to the
 * integer one, and the separator comes from the caller.
 */
#include "Text.h"

#include "CaseKey.h"
#include "Utf8.h"

#include <algorithm>
#include <cctype>

#include <clocale>
#include <cmath>
#include <langinfo.h>

namespace engine {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text that ends in a line end adds no empty last line: "a\n" gives one line, "a\n\n" gives
    // two.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

namespace {

// Byte offset of the first occurrence of `find` in `text`, compared without regard to
// case, or npos. Upper-casing keeps characters one to one but not bytes, so the search
// runs over decoded characters unless `find` cannot differ by case at all.
size_t FindCaseless(std::string_view text, std::string_view find) {
    const bool plain = std::all_of(find.begin(), find.end(), [](char c) {
        return uint8_t(c) < 0x80 && !std::isalpha(uint8_t(c));
    });
    if (plain) return text.find(find);
    const std::vector<uint32_t> needle = KeyChars(find, true);
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
    // Steps by whole characters, so a match can't begin in the middle of a multi-byte one.
    for (auto start = p; start < end; start += utf8::Decode(start, end).length) {
        auto q = start;
        size_t i = 0;
        for (; i < needle.size() && q < end; ++i) {
            const utf8::Char c = utf8::Decode(q, end);
            if (UpperKey(c.value) != needle[i]) break;
            q += c.length;
        }
        if (i == needle.size()) return size_t(start - p);
    }
    return std::string_view::npos;
}

} // namespace

std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement) {
    // An empty `find` would match at offset 0 forever.
    if (find.empty()) return text;
    for (;;) {
        const size_t at = FindCaseless(text, find);
        if (at == std::string_view::npos) return text;
        // The occurrence may be longer or shorter in bytes than `find`; measure it.
        const std::vector<uint32_t> needle = KeyChars(find, true);
        auto p = reinterpret_cast<const uint8_t*>(text.data()) + at;
        const auto end = reinterpret_cast<const uint8_t*>(text.data()) + text.size();
        size_t bytes = 0;
        // Counts as many characters as the needle has, since keys and characters pair one to one.
        // A long s matching S takes two bytes, not one.
        for (size_t i = 0; i < needle.size(); ++i) bytes += utf8::Decode(p + bytes, end).length;
        text.replace(at, bytes, replacement);
    }
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append("/").append(name);
    // Restarting after each replacement is what collapses longer runs: "a///b" becomes "a//b",
    // then "a/b".
    return ReplaceAll(std::move(path), "//", "/");
}

std::string WithTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string FormatGrouped(int64_t value, std::string_view separator) {
    if (value == 0) return {};
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest int64_t from overflowing; the missing 1 is added
    // back unsigned. For -1234 that is 1233 + 1.
    std::string digits = std::to_string(negative ? -(value + 1) + uint64_t(1) : uint64_t(value));
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes wherever a multiple of three digits remains: 1234567 has breaks before
        // index 1 (6 left) and index 4 (3 left).
        if (i > 0 && (n - i) % 3 == 0) out.append(separator);
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string FormatGrouped(double value, std::string_view separator) {
    return FormatGrouped(int64_t(std::llround(value)), separator);
}

std::string SystemGroupSeparator() {
    // Worked out once, on the first call; a later change of locale settings isn't picked up.
    static const std::string separator = [] {
        // Read the user's numeric locale without leaving it switched for the process.
        locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
        std::string sep;
        if (loc != locale_t(0)) {
            // Copied into a string because the text belongs to the locale object freed next.
            if (const char* s = nl_langinfo_l(THOUSEP, loc)) sep = s;
            freelocale(loc);
        }
        return sep.empty() ? std::string(",") : sep;
    }();
    return separator;
}

} // namespace engine
