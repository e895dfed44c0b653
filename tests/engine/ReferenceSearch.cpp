#include "ReferenceSearch.h"

#include "engine/CaseKey.h"
#include "engine/LineEnds.h"
#include "engine/MatchRule.h"
#include "engine/ResultsWriter.h"
#include "engine/Utf8.h"

#include <unicode/uregex.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace reference {
namespace {

// A character of a text: its comparison key, the bytes it was written with and
// whether it is a word character.
struct Ch {
    uint32_t key;
    std::string bytes;
    bool word;
};

std::vector<Ch> Chars(std::string_view text, bool caseless) {
    std::vector<Ch> out;
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        const auto c = engine::utf8::Decode(p, end);
        out.push_back({caseless ? engine::UpperKey(c.value) : c.value,
                       std::string(reinterpret_cast<const char*>(p), c.length), engine::IsWordChar(c.value)});
        p += c.length;
    }
    return out;
}

// 1-based position of the first occurrence at or after index `from`, 0 for none. With
// whole words, an occurrence counts only between two characters of the text that are
// not word characters, or at its ends.
size_t InStr(const std::vector<Ch>& text, const std::vector<Ch>& term, bool wholeWord, size_t from = 0) {
    if (term.size() > text.size()) return 0;
    for (size_t i = from; i + term.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < term.size() && text[i + k].key == term[k].key) ++k;
        if (k < term.size()) continue;
        const bool wordBefore = i > 0 && text[i - 1].word;
        const bool wordAfter = i + k < text.size() && text[i + k].word;
        if (!wholeWord || (!wordBefore && !wordAfter)) return i + 1;
    }
    return 0;
}

// 1-based position (in characters) of the leftmost start at or after character `from`
// of the line of an occurrence of `pattern`, 0 for none. With whole words, a match
// starting there must have no word character just before it or just after it, which
// the backtracking engine tries every end for.
size_t PatternAt(std::string_view line, const std::string& pattern, bool caseSensitive, bool wholeWord, size_t from) {
    UErrorCode status = U_ZERO_ERROR;
    std::u16string text(line.size() + 1, u'\0');
    int32_t length = 0;
    u_strFromUTF8WithSub(text.data(), int32_t(text.size()), &length, line.data(), int32_t(line.size()), 0xFFFD, nullptr,
                         &status);
    text.resize(size_t(length));
    // Character index of each UTF-16 unit, and UTF-16 unit of each character.
    std::vector<int32_t> unitOf;
    for (int32_t i = 0; i < length;) {
        unitOf.push_back(i);
        UChar32 c;
        U16_NEXT(text.data(), i, length, c);
    }
    if (from > unitOf.size()) return 0;
    // Outside caseless matching: closing the class over case takes ICU long.
    const std::string word = "(?-i:[\\p{L}\\p{M}\\p{Nd}\\p{Pc}])";
    const std::string full = wholeWord ? "(?<!" + word + ")(?:" + pattern + ")(?!" + word + ")" : pattern;
    // Compiled once per pattern and options: ICU takes long to compile caseless ones.
    using Regex = std::unique_ptr<URegularExpression, decltype(&uregex_close)>;
    thread_local std::map<std::string, Regex> compiled;
    const std::string key = full + (caseSensitive ? "\n1" : "\n0");
    auto it = compiled.find(key);
    if (it == compiled.end()) {
        Regex made(uregex_openC(full.c_str(), caseSensitive ? 0 : UREGEX_CASE_INSENSITIVE, nullptr, &status),
                   uregex_close);
        if (U_FAILURE(status)) throw std::runtime_error("the reference cannot compile " + pattern);
        it = compiled.emplace(key, std::move(made)).first;
    }
    URegularExpression* const re = it->second.get();
    uregex_setText(re, text.data(), length, &status);
    uregex_useTransparentBounds(re, true, &status);
    uregex_useAnchoringBounds(re, false, &status);
    const int32_t start = from < unitOf.size() ? unitOf[from] : length;
    uregex_setRegion(re, start, length, &status);
    if (!uregex_findNext(re, &status)) return 0;
    const int32_t at = uregex_start(re, 0, &status);
    return size_t(std::lower_bound(unitOf.begin(), unitOf.end(), at) - unitOf.begin()) + 1;
}

std::string Join(const std::vector<Ch>& chars, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < from + count && i < chars.size(); ++i) s += chars[i].bytes;
    return s;
}

std::string TrimSpaces(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    // Text of spaces alone has no start to cut from: substr at npos would throw.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::string Search(const std::vector<File>& files, const std::vector<std::string>& terms, bool caseSensitive,
                   bool showFoundText, bool wholeWord, bool patterns) {
    const bool caseless = !caseSensitive;
    // The first occurrence of term `t` on line `L` (its characters; `lineText` its bytes)
    // at or after character `from`, 1-based; 0 for none.
    const auto find = [&](std::string_view lineText, const std::vector<Ch>& L, const std::string& t, size_t from) {
        if (patterns) return PatternAt(lineText, t, caseSensitive, wholeWord, from);
        return InStr(L, Chars(t, caseless), wholeWord, from);
    };
    // A literal term holds no line end, so a whole text is searched at once.
    const auto holds = [&](const std::string& content, const std::string& t) {
        if (!patterns) return InStr(Chars(content, caseless), Chars(t, caseless), wholeWord) > 0;
        for (std::string_view lineText : engine::SplitLines(content))
            if (PatternAt(lineText, t, caseSensitive, wholeWord, 0) > 0) return true;
        return false;
    };
    std::string out;
    for (const File& file : files) {
        for (const std::string& term : terms) {
            if (!holds(file.content, term)) continue;
            out += " \r\n" + file.path + "\r\n";
            if (!showFoundText) {
                out += "  Found: \"" + (caseless && !patterns ? engine::UpperCaseText(term) : term) + "\"\r\n";
                continue;
            }
            long lineNumber = 0;
            for (std::string_view lineText : engine::SplitLines(file.content)) {
                ++lineNumber;
                const std::vector<Ch> L = Chars(lineText, caseless);
                // What is left of the line starts at `cut`; the characters before it
                // still decide whether an occurrence is a whole word.
                size_t cut = 0;
                for (const std::string& t : terms) {
                    for (size_t P = find(lineText, L, t, cut); P > 0; P = find(lineText, L, t, cut)) {
                        const size_t lead = P - 1 - cut <= 100 ? P - 1 - cut : 100;
                        const std::vector<Ch> W(L.begin() + long(P - 1 - lead),
                                                L.begin() + long(std::min(L.size(), P - 1 - lead + 200)));
                        const std::string snippet = TrimSpaces(Join(W, 0, 100) + Join(W, 100, 100));
                        out += engine::FormatLineRecord(lineNumber, snippet, ",") + "\r\n";
                        cut = std::min(L.size(), P - 1 + 200);
                    }
                }
            }
            break; // with found text, the first term found makes the entry
        }
    }
    return out;
}

} // namespace reference
