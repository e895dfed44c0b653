/*
 * Finds where characters start, checks whole texts and writes characters back as bytes. Both
 * checks rest on ValidSequenceLength, so they agree on what is valid. AppendChar undoes Decode, so
 * a decoded text is rebuilt byte for byte, invalid bytes included.
 */
#include "Utf8.h"

namespace engine::utf8 {

bool IsCharStart(const uint8_t* text, size_t size, size_t pos) {
    if ((text[pos] & 0xC0) != 0x80) return true;
    // A sequence has at most three continuation bytes, so its lead is no further back. In E2 82
    // AC, pos 2 finds E2 at k = 2 with length 3, so no character starts there.
    const size_t lookBack = pos < 3 ? pos : 3;
    for (size_t k = 1; k <= lookBack; ++k) {
        const uint8_t b = text[pos - k];
        if ((b & 0xC0) == 0x80) continue;
        // The nearest lead byte: its sequence either covers pos or pos stands alone.
        return ValidSequenceLength(text + pos - k, text + size) <= k;
    }
    return true;
}

bool IsValid(std::string_view text) {
    auto p = reinterpret_cast<const uint8_t*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        const uint32_t n = ValidSequenceLength(p, end);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

void AppendCodePoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void AppendChar(std::string& out, uint32_t value) {
    if (value & kInvalidByteFlag)
        out += char(value & 0xFF);
    else
        AppendCodePoint(out, value);
}

} // namespace engine::utf8
