/*
 * Input bytes are paired into 16-bit units, which are joined into code points and written as
 * UTF-8. A half unit or high surrogate left by one decode() waits in the object for the next, so
 * pieces must come in order and finish() last.
 */
#include "Utf16Decoder.h"

namespace engine::readers {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// U+20AC takes the three-byte branch: E2 82 AC.
void AppendUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsHigh(uint16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(uint16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

void Utf16Decoder::decode(const uint8_t* data, size_t n, std::string& out) {
    // One unit gives at most three bytes, and a pair gives four for its two units.
    out.reserve(out.size() + n / 2 * 3 + 4);
    size_t i = 0;
    if (pendingByte_ >= 0 && n > 0) {
        const auto first = static_cast<uint8_t>(pendingByte_);
        unit(bigEndian_ ? (first << 8 | data[0]) : (data[0] << 8 | first), out);
        pendingByte_ = -1;
        i = 1;
    }
    for (; i + 1 < n; i += 2) unit(bigEndian_ ? (data[i] << 8 | data[i + 1]) : (data[i + 1] << 8 | data[i]), out);
    if (i < n) pendingByte_ = data[i];
}

void Utf16Decoder::unit(uint16_t u, std::string& out) {
    if (high_) {
        if (IsLow(u)) {
            // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00), out);
            high_ = 0;
            return;
        }
        // Only the waiting surrogate is replaced; `u` is still handled below and may itself begin
        // a pair.
        AppendUtf8(kReplacement, out);
        high_ = 0;
    }
    if (IsHigh(u))
        high_ = u;
    else
        AppendUtf8(IsLow(u) ? kReplacement : u, out);
}

void Utf16Decoder::finish(std::string& out) {
    if (high_ || pendingByte_ >= 0) AppendUtf8(kReplacement, out);
    high_ = 0;
    pendingByte_ = -1;
}

} // namespace engine::readers
