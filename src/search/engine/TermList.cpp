/*
 * Copies the kept lines into strings of their own, so the terms outlive the text; a line holding
 * just a tab is kept.
 */
#include "TermList.h"

#include "Text.h"

namespace engine {

std::vector<std::string> BuildTermList(std::string_view termsText) {
    std::vector<std::string> terms;
    for (std::string_view line : SplitLines(termsText)) {
        if (line.find_first_not_of(' ') != std::string_view::npos) terms.emplace_back(line);
    }
    return terms;
}

} // namespace engine
