#include "CaseKey.h"

#include "Utf8.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace engine {

uint32_t UpperKeySlow(uint32_t value) {
    if (value & utf8::kInvalidByteFlag) return value;
    return uint32_t(u_toupper(UChar32(value)));
}

std::string UpperCaseText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        const utf8::Char c = utf8::Decode(p, end);
        utf8::AppendChar(out, UpperKey(c.value));
        p += c.length;
    }
    return out;
}

std::vector<uint32_t> KeyChars(std::string_view text, bool caseless) {
    std::vector<uint32_t> keys;
    keys.reserve(text.size());
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        const utf8::Char c = utf8::Decode(p, end);
        keys.push_back(caseless ? UpperKey(c.value) : c.value);
        p += c.length;
    }
    return keys;
}

std::vector<uint32_t> CodePointsWithUpperKey(uint32_t key) {
    // Built once: the inverse of the upper-case mapping, for the characters it changes.
    static const auto inverse = [] {
        std::unordered_map<uint32_t, std::vector<uint32_t>> map;
        for (uint32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            const uint32_t up = UpperKey(cp);
            if (up != cp) map[up].push_back(cp);
        }
        return map;
    }();
    std::vector<uint32_t> result;
    if (UpperKey(key) == key) result.push_back(key);
    if (key >= 'A' && key <= 'Z') result.push_back(key + 32);
    if (const auto it = inverse.find(key); it != inverse.end())
        result.insert(result.end(), it->second.begin(), it->second.end());
    return result;
}

namespace {

// Byte offset of the first occurrence of `find` in `text`, compared without regard to
// case, or npos. Upper-casing keeps characters one to one but not bytes, so the search
// runs over decoded characters unless `find` cannot differ by case at all.
size_t FindCaseless(std::string_view text, std::string_view find) {
    const bool plain =
        std::all_of(find.begin(), find.end(), [](char c) { return uint8_t(c) < 0x80 && !std::isalpha(uint8_t(c)); });
    if (plain) return text.find(find);
    const std::vector<uint32_t> needle = KeyChars(find, true);
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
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
    if (find.empty()) return text;
    for (;;) {
        const size_t at = FindCaseless(text, find);
        if (at == std::string_view::npos) return text;
        // The occurrence may be longer or shorter in bytes than `find`; measure it.
        const std::vector<uint32_t> needle = KeyChars(find, true);
        auto p = reinterpret_cast<const uint8_t*>(text.data()) + at;
        const auto end = reinterpret_cast<const uint8_t*>(text.data()) + text.size();
        size_t bytes = 0;
        for (size_t i = 0; i < needle.size(); ++i) bytes += utf8::Decode(p + bytes, end).length;
        text.replace(at, bytes, replacement);
    }
}

} // namespace engine
