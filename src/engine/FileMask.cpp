/*
 * Splits a mask at semicolons into upper-cased patterns once, then tests a name against them until
 * one matches. Names get the same upper-casing, so comparison goes by decoded character, not by
 * byte. The rules for dots sit around a plain wildcard matcher, and a mask that accepts everything
 * skips matching altogether.
 */
#include "FileMask.h"

#include "CaseKey.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

// Classic wildcard match over decoded, upper-cased characters with backtracking to
// the last "*": linear in practice and never recursive.
bool GlobMatches(const std::vector<uint32_t>& name, const std::vector<uint32_t>& pattern) {
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star takes nothing at first; both positions are kept for a retry.
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // On a mismatch the last star takes one more character: for AAB against *AB, B fails
            // on the second A, starN becomes 1, and AB then matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool PatternMatches(const std::vector<uint32_t>& name, std::vector<uint32_t> pattern) {
    if (pattern.empty()) return false;
    const bool hasDot = std::find(name.begin(), name.end(), uint32_t('.')) != name.end();
    if (pattern.back() == '.') {
        // "*." and "name." ask for names without an extension.
        pattern.pop_back();
        // "*." has become "*" here, so README passes while A.TXT fails on its dot.
        return !hasDot && GlobMatches(name, pattern);
    }
    if (GlobMatches(name, pattern)) return true;
    // A trailing ".*" also matches where there is no dot at all: "*.*" is every file.
    if (pattern.size() >= 2 && pattern[pattern.size() - 1] == '*' && pattern[pattern.size() - 2] == '.') {
        // README fails "README.*" above but matches once the ".*" is dropped.
        pattern.resize(pattern.size() - 2);
        return GlobMatches(name, pattern);
    }
    return false;
}

std::string_view Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
} // namespace

FileMask::FileMask(std::string_view mask) {
    size_t start = 0;
    while (start <= mask.size()) {
        size_t end = mask.find(';', start);
        if (end == std::string_view::npos) end = mask.size();
        const std::string_view pattern = Trim(mask.substr(start, end - start));
        if (pattern == "*" || pattern == "*.*") all_ = true;
        if (!pattern.empty()) patterns_.push_back(KeyChars(pattern, true));
        start = end + 1;
    }
    // A mask of only blanks and semicolons, such as " ; ", leaves no pattern and so accepts every
    // name.
    if (patterns_.empty()) all_ = true;
}

bool FileMask::matches(std::string_view name) const {
    if (all_) return true;
    const std::vector<uint32_t> nameKeys = KeyChars(name, true);
    for (const auto& pattern : patterns_)
        if (PatternMatches(nameKeys, pattern)) return true;
    return false;
}

bool MaskMatches(std::string_view name, std::string_view mask) {
    return FileMask(mask).matches(name);
}

} // namespace engine
