/*
 * Builds regular expressions out of short pieces of text. Made() first escapes each hyphen, then
 * adds what the remainder of way by kWays selects; other is used only for the alternative.
 */
#include "PatternTerms.h"

#include <cstdint>

namespace pattern_terms {

const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = {
        "a",
        "b",
        "A",
        "B",
        "k",
        "x",
        "yz",
        " ",
        "  ",
        "_",
        "1",
        "9",
        "0",
        "-",
        "\r",
        "\n",
        "\r\n",
        "\xC3\xA9" /*é*/,
        "\xC3\x89" /*É*/,
        "\xCF\x83" /*σ*/,
        "\xCF\x82" /*ς*/,
        "\xCE\xA3" /*Σ*/,
        "\xE4\xB8\xAD" /*CJK*/,
    };
    return pieces;
}

std::string Made(unsigned way, const std::string& piece, const std::string& other) {
    std::string p;
    for (char c : piece) p += c == '-' ? std::string("\\-") : std::string(1, c);
    switch (way % kWays) {
    case 0: return p + "+";
    case 1: return "(?:" + p + "|" + other + ")";
    case 2: return "[0-9]{1,3}" + p;
    case 3: return p + "[a-b]*";
    case 4: return "^" + p;
    case 5: return p + "$";
    // The dot replaces one whole character, so it may take the place of the first byte only when
    // that is ASCII: "yz" gives ".z", while a lone "a" is doubled to "a{2}".
    case 6: return uint8_t(p[0]) < 0x80 && p.size() > 1 ? "." + p.substr(1) : p + "{2}";
    case 7: return "\\A" + p;
    case 8: return p + (p.size() % 2 ? "\\z" : "\\Z");
    default: return p;
    }
}

} // namespace pattern_terms
