#include "Sniff.h"

#include <cstring>
#include <string_view>

namespace engine::readers {
namespace {

bool StartsWith(const uint8_t* head, size_t n, std::string_view magic, size_t at = 0) {
    return n >= at + magic.size() && std::memcmp(head + at, magic.data(), magic.size()) == 0;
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
    return Format::Text;
}

} // namespace engine::readers
