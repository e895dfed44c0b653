#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::readers {

// What the first bytes of a file say it is. Only a container or document gets a
// format of its own; everything else is text (with or without a byte order mark,
// which BomText deals with).
enum class Format { Text, Pdf, Zip, SevenZip, Tar, Gzip, Bzip2, Xz, Zstd, Lzma, Mail, Mbox, Html };

// A compressed single file, whose one member may itself be a tar or anything else.
constexpr bool IsCompressed(Format f) {
    return f == Format::Gzip || f == Format::Bzip2 || f == Format::Xz || f == Format::Zstd || f == Format::Lzma;
}

// How many leading bytes SniffFormat wants to see (a tar header's magic lies at 257).
constexpr size_t kSniffBytes = 512;

// Decides by magic bytes alone, never by a name. Fewer bytes than kSniffBytes are
// fine: a short file is simply not a tar.
Format SniffFormat(const uint8_t* head, size_t n);

} // namespace engine::readers
