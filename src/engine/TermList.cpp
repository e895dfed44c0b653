#include "TermList.h"

namespace engine {
namespace {

// Lines between two looks at the stop check.
constexpr size_t kStopCheckEvery = 65536;

} // namespace

std::vector<std::string> BuildTermList(std::string_view termsText, const std::function<bool()>& stop,
                                       std::vector<size_t>* lineNumbers) {
    // Line by line rather than through a list of all lines first: a terms text can hold
    // millions of them.
    std::vector<std::string> terms;
    size_t start = 0;
    size_t lines = 0;
    const auto keep = [&](std::string_view line) {
        if (line.find_first_not_of(' ') == std::string_view::npos) return;
        terms.emplace_back(line);
        if (lineNumbers) lineNumbers->push_back(lines + 1);
    };
    for (size_t i = 0; i < termsText.size(); ++i) {
        const char c = termsText[i];
        if (c != '\r' && c != '\n') continue;
        keep(termsText.substr(start, i - start));
        if (c == '\r' && i + 1 < termsText.size() && termsText[i + 1] == '\n') ++i;
        start = i + 1;
        if (++lines % kStopCheckEvery == 0 && stop && stop()) return terms;
    }
    if (start < termsText.size()) keep(termsText.substr(start));
    terms.shrink_to_fit();
    return terms;
}

} // namespace engine
