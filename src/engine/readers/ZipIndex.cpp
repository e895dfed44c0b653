/*
 * Finds the end record, loads the central directory it points to and turns each record into an
 * entry that can be looked up by name. It is all or nothing: at the first thing that does not fit,
 * read() returns false and the constructor clears the entries gathered so far.
 */
#include "ZipIndex.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::readers {
namespace {

// Little-endian: the bytes 34 12 give 0x1234. Four bytes are the most the result holds.
uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool ReadAt(int fd, void* buf, size_t n, uint64_t at) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(at + done));
        // Zero means the file ended before `n` bytes, which counts as failure too.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// A directory this large is no office document's: the walk with libarchive takes it.
constexpr uint64_t kMaxDirectory = uint64_t{64} << 20;

} // namespace

ZipIndex::ZipIndex(int fd) {
    usable_ = read(fd);
    if (!usable_) entries_.clear();
}

bool ZipIndex::read(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 22) return false;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // The end record lies in the last 22 bytes plus a comment of up to 64 KB.
    const uint64_t tail = std::min<uint64_t>(size, 22 + 0xFFFF);
    std::string end(tail, '\0');
    if (!ReadAt(fd, end.data(), tail, size - tail)) return false;
    // Searched from the back, because the end record is the last structure in the file.
    const size_t at = end.rfind("PK\x05\x06");
    if (at == std::string::npos || at + 22 > end.size()) return false;
    const auto* e = reinterpret_cast<const unsigned char*>(end.data() + at);
    const uint64_t count = Le(e + 10, 2), dirSize = Le(e + 12, 4), dirAt = Le(e + 16, 4);
    // Directories split over several disks and Zip64 offsets (all ones) are not handled. The size
    // is checked before the buffer is allocated, and the sum cannot wrap, since 32-bit values are
    // added in 64 bits.
    if (Le(e + 4, 2) != 0 || dirAt == 0xFFFFFFFF || dirSize > kMaxDirectory || dirAt + dirSize > size) return false;
    std::string dir(dirSize, '\0');
    if (!ReadAt(fd, dir.data(), dirSize, dirAt)) return false;
    size_t pos = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // 46 bytes are the fixed part of a record; the name, extra field and comment follow it.
        if (pos + 46 > dir.size()) return false;
        const auto* c = reinterpret_cast<const unsigned char*>(dir.data() + pos);
        if (Le(c, 4) != 0x02014B50) return false;
        const size_t nameLength = Le(c + 28, 2), extraLength = Le(c + 30, 2), commentLength = Le(c + 32, 2);
        if (pos + 46 + nameLength > dir.size()) return false;
        Entry entry{.headerAt = Le(c + 42, 4),
                    .packedSize = Le(c + 20, 4),
                    .method = static_cast<uint16_t>(Le(c + 10, 2)),
                    .encrypted = (Le(c + 8, 2) & 1) != 0};
        // All ones mean that the real value is in a Zip64 extra field, which is not read here.
        if (entry.headerAt == 0xFFFFFFFF || entry.packedSize == 0xFFFFFFFF || entry.headerAt >= size) return false;
        entries_.emplace(dir.substr(pos + 46, nameLength), entry);
        // A length that leads past the directory is caught by the next round's check.
        pos += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

const ZipIndex::Entry* ZipIndex::find(const std::string& name) const {
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

} // namespace engine::readers
