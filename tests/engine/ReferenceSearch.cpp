#include "ReferenceSearch.h"

#include "engine/CaseKey.h"
#include "engine/LineEnds.h"
#include "engine/MatchRule.h"
#include "engine/ResultsWriter.h"
#include "engine/Utf8.h"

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

std::string Join(const std::vector<Ch>& chars, size_t from, size_t count) {
    std::string s;
    for (size_t i = from; i < from + count && i < chars.size(); ++i) s += chars[i].bytes;
    return s;
}

std::string TrimSpaces(std::string s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::string Search(const std::vector<File>& files, const std::vector<std::string>& terms, bool caseSensitive,
                   bool showFoundText, bool wholeWord) {
    const bool caseless = !caseSensitive;
    std::string out;
    for (const File& file : files) {
        const std::vector<Ch> content = Chars(file.content, caseless);
        for (const std::string& term : terms) {
            if (InStr(content, Chars(term, caseless), wholeWord) == 0) continue;
            out += " \r\n" + file.path + "\r\n";
            if (!showFoundText) {
                out += "  Found: \"" + (caseless ? engine::UpperCaseText(term) : term) + "\"\r\n";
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
                    const std::vector<Ch> T = Chars(t, caseless);
                    for (size_t P = InStr(L, T, wholeWord, cut); P > 0; P = InStr(L, T, wholeWord, cut)) {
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
