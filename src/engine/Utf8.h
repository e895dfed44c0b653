#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Characters are Unicode code points decoded from UTF-8; a byte that is not part of a
// valid sequence is a character of its own and compares only with itself. Keeping the
// two kinds apart in one 32-bit value lets every comparison stay a plain integer compare.
namespace engine::utf8 {

// Bit set on the value of a character that stands for a lone invalid byte.
inline constexpr uint32_t kInvalidByteFlag = 0x80000000u;

// One decoded character: its value and how many bytes it took.
struct Char {
    uint32_t value;
    uint32_t length;
};

// Length of the valid UTF-8 sequence that starts at p (1..4), or 0 when the bytes at p
// do not start one (overlongs, surrogates and values above U+10FFFF are invalid).
inline uint32_t ValidSequenceLength(const uint8_t* p, const uint8_t* end) {
    const uint8_t b0 = p[0];
    if (b0 < 0x80) return 1;
    const ptrdiff_t avail = end - p;
    auto cont = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return (avail >= 2 && cont(p[1])) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (avail < 3 || !cont(p[1]) || !cont(p[2])) return 0;
        if (b0 == 0xE0 && p[1] < 0xA0) return 0;
        if (b0 == 0xED && p[1] > 0x9F) return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (avail < 4 || !cont(p[1]) || !cont(p[2]) || !cont(p[3])) return 0;
        if (b0 == 0xF0 && p[1] < 0x90) return 0;
        if (b0 == 0xF4 && p[1] > 0x8F) return 0;
        return 4;
    }
    return 0;
}

// Decodes the character at p; p < end.
inline Char Decode(const uint8_t* p, const uint8_t* end) {
    const uint32_t n = ValidSequenceLength(p, end);
    switch (n) {
    case 1: return {p[0], 1};
    case 2: return {uint32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F), 2};
    case 3: return {uint32_t(p[0] & 0x0F) << 12 | uint32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), 3};
    case 4:
        return {uint32_t(p[0] & 0x07) << 18 | uint32_t(p[1] & 0x3F) << 12 | uint32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F),
                4};
    default: return {kInvalidByteFlag | p[0], 1};
    }
}

// True when a character starts at index pos of the text. Lead bytes and ASCII always
// start one; a continuation byte starts one only when no valid sequence covers it,
// which the three bytes before it decide.
bool IsCharStart(const uint8_t* text, size_t size, size_t pos);

// True when the whole text is valid UTF-8.
bool IsValid(std::string_view text);

// Appends the UTF-8 form of a code point (not an invalid-byte character).
void AppendCodePoint(std::string& out, uint32_t cp);

// Appends a decoded character: a code point as UTF-8, an invalid byte as that byte.
void AppendChar(std::string& out, uint32_t value);

} // namespace engine::utf8
