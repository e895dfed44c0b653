#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Without regard to case, two characters are equal when their simple Unicode upper
// cases are equal (u_toupper). Where simple upper case and simple case folding
// disagree we take upper case: the Kelvin sign does not find "k", dotless ı finds "I".
namespace engine {

// The comparison key of a decoded character: its simple upper case, or the character
// itself when case matters or it is an invalid byte.
inline uint32_t UpperKey(uint32_t value);

// Upper-cases a text character by character; invalid bytes stay as they are. This is
// how a term is written when the search is not case-sensitive.
std::string UpperCaseText(std::string_view text);

// The characters of a text as comparison keys (upper-cased when caseless).
std::vector<uint32_t> KeyChars(std::string_view text, bool caseless);

// The code points whose upper case is the given key, the key itself included; used to
// know which bytes can start a caseless match.
std::vector<uint32_t> CodePointsWithUpperKey(uint32_t key);

// The non-ASCII part of UpperKey.
uint32_t UpperKeySlow(uint32_t value);

inline uint32_t UpperKey(uint32_t value) {
    if (value < 0x80) return (value >= 'a' && value <= 'z') ? value - 32 : value;
    return UpperKeySlow(value);
}

// Replaces every occurrence of `find` in `text` (compared without regard to case),
// starting again from the first character after each replacement. `replacement` must
// not contain `find`, or the loop would never end; callers only collapse separators.
std::string ReplaceAll(std::string text, std::string_view find, std::string_view replacement);

} // namespace engine
