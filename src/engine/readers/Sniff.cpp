#include "Sniff.h"

#include "SniffMarkup.h"

#include <cstring>
#include <string_view>

namespace engine::readers {
namespace {

bool StartsWith(const uint8_t* head, size_t n, std::string_view magic, size_t at = 0) {
    return n >= at + magic.size() && std::memcmp(head + at, magic.data(), magic.size()) == 0;
}

// The old .lzma format has no magic: a properties byte, a dictionary size and the
// text's size. Only the properties every lzma tool writes by default (0x5D) and a
// dictionary size that is a power of two from 4 KB to 1 GB count, with a size either
// unknown (all ones) or below 2^48, so that a text that starts with "]" stays text.
bool LooksLikeLzma(const uint8_t* head, size_t n) {
    if (n < 13 || head[0] != 0x5D) return false;
    const uint32_t dict =
        uint32_t(head[1]) | uint32_t(head[2]) << 8 | uint32_t(head[3]) << 16 | uint32_t(head[4]) << 24;
    if (dict < (1u << 12) || dict > (1u << 30) || (dict & (dict - 1)) != 0) return false;
    bool unknown = true;
    for (size_t i = 5; i < 13; ++i) unknown = unknown && head[i] == 0xFF;
    return unknown || (head[11] == 0 && head[12] == 0);
}

} // namespace

Format SniffFormat(const uint8_t* head, size_t n) {
    using namespace std::string_view_literals;
    if (StartsWith(head, n, "PK\x03\x04"sv) || StartsWith(head, n, "PK\x05\x06"sv)) return Format::Zip;
    if (StartsWith(head, n, "7z\xBC\xAF\x27\x1C"sv)) return Format::SevenZip;
    if (StartsWith(head, n, "\x1F\x8B"sv)) return Format::Gzip;
    if (StartsWith(head, n, "BZh"sv) && n > 3 && head[3] >= '1' && head[3] <= '9') return Format::Bzip2;
    if (StartsWith(head, n,
                   "\xFD"
                   "7zXZ\x00"sv))
        return Format::Xz;
    if (StartsWith(head, n, "\x28\xB5\x2F\xFD"sv)) return Format::Zstd;
    if (StartsWith(head, n, "ustar"sv, 257)) return Format::Tar;
    // Only at the very start: a text that merely mentions the header stays text.
    if (StartsWith(head, n, "%PDF-"sv)) return Format::Pdf;
    if (LooksLikeLzma(head, n)) return Format::Lzma;
    if (LooksLikeMbox(head, n)) return Format::Mbox;
    if (LooksLikeMail(head, n)) return Format::Mail;
    if (LooksLikeHtml(head, n)) return Format::Html;
    return Format::Text;
}

} // namespace engine::readers
