#include "TermList.h"

namespace engine {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> BuildTermList(std::string_view termsText) {
    std::vector<std::string> terms;
    for (std::string_view line : SplitLines(termsText)) {
        if (line.find_first_not_of(' ') != std::string_view::npos) terms.emplace_back(line);
    }
    return terms;
}

} // namespace engine
