// Plain text through its byte order mark: whatever the chunk sizes, the same text, and
// decoded UTF-16 is always valid UTF-8.
#include "engine/readers/BomText.h"
#include "engine/readers/StringSource.h"

#include <cstdlib>
#include <string>

namespace {

// Walks from lead byte to lead byte: each one tells the length of its sequence, and the bytes up
// to there must have the form 10xxxxxx.
bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // 0xE2 >> 4 is 14, so three bytes; a stray 0x80 fits no case and gives 0, which is
        // refused.
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

std::string Drain(engine::readers::TextSource& source, size_t chunk) {
    std::string all, buf(chunk, '\0');
    while (const size_t got = source.read(buf.data(), chunk)) {
        // A count above the chunk size means the source wrote past the buffer.
        if (got > chunk) std::abort();
        all.append(buf.data(), got);
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    const std::string text(reinterpret_cast<const char*>(data), size);
    StringSource whole(text);
    BomText once(whole);
    // The extra one keeps the buffer from being empty on empty input.
    const std::string expected = Drain(once, size + 1);
    StringSource pieces(text);
    BomText chunked(pieces);
    // The last input byte picks a chunk of 1 to 7 bytes; empty input has none to pick with.
    const size_t chunk = size ? 1 + data[size - 1] % 7 : 1;
    if (Drain(chunked, chunk) != expected) std::abort();
    const bool utf16 = once.encoding() == BomText::Encoding::Utf16Le || once.encoding() == BomText::Encoding::Utf16Be;
    if (utf16 && !ValidUtf8(expected)) std::abort();
    if (once.encoding() == BomText::Encoding::Bytes && expected != text) std::abort();
    return 0;
}
