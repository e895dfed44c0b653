#include "Archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::readers {
namespace {

// libarchive 3.6 sizes its buffer for a 7z file's header by what the start header
// claims, so a file of a few hundred bytes can make it allocate gigabytes. A header
// that cannot lie inside the file is refused before libarchive sees it.
bool SevenZipHeaderFits(int fd) {
    unsigned char start[32];
    struct stat st {};
    if (::pread(fd, start, sizeof start, 0) != static_cast<ssize_t>(sizeof start) ||
        std::memcmp(start, "7z\xBC\xAF\x27\x1C", 6) != 0)
        return true;
    if (::fstat(fd, &st) != 0) return false;
    const auto le64 = [&](size_t at) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = v << 8 | start[at + static_cast<size_t>(i)];
        return v;
    };
    const uint64_t offset = le64(12), size = le64(20), fileSize = static_cast<uint64_t>(st.st_size);
    return offset <= fileSize && size <= fileSize - offset && sizeof start + offset + size <= fileSize;
}

} // namespace

Archive::Archive(int fd, Shape shape) : a_(archive_read_new()) {
    if (!a_) {
        fail("out of memory");
        return;
    }
    archive_read_support_filter_gzip(a_);
    archive_read_support_filter_bzip2(a_);
    archive_read_support_filter_xz(a_);
    archive_read_support_filter_lzma(a_);
    archive_read_support_filter_zstd(a_);
    // A tar reader bids on any block of zeros, so a compressed disk image would pass for
    // an empty tar: the caller asks for one only when the decompressed text says "ustar".
    if (shape == Shape::Any) {
        archive_read_support_format_zip(a_);
        archive_read_support_format_7zip(a_);
    }
    if (shape != Shape::Compressed) archive_read_support_format_tar(a_);
    if (shape != Shape::CompressedTar) archive_read_support_format_raw(a_);
    if (!SevenZipHeaderFits(fd))
        fail("damaged 7z header: it claims more than the file holds");
    else if (::lseek(fd, 0, SEEK_SET) != 0 || archive_read_open_fd(a_, fd, 64 * 1024) != ARCHIVE_OK)
        openFailed();
}

void Archive::openFailed() {
    // A compressed file that holds nothing decompresses without a fault, and then no
    // format takes the empty text (the raw one wants a byte): an archive without members.
    // libarchive reports a format nobody recognises as EILSEQ.
    if (archive_errno(a_) == EILSEQ && archive_filter_count(a_) > 1)
        empty_ = true;
    else
        setError("cannot be opened as an archive");
    fatal_ = !empty_;
}

Archive::~Archive() {
    if (a_) archive_read_free(a_);
}

void Archive::setError(const char* fallback) {
    const char* text = a_ ? archive_error_string(a_) : nullptr;
    error_ = text ? text : fallback;
}

bool Archive::next() {
    if (empty_ || fatal_) return false;
    // A member that could not be read need not end the archive: libarchive says
    // whether the next header can still be found.
    error_.clear();
    const int r = archive_read_next_header(a_, &entry_);
    if (r == ARCHIVE_EOF) return false;
    if (r < ARCHIVE_WARN) {
        setError("damaged archive");
        fatal_ = true;
        return false;
    }
    return true;
}

Cause Archive::errorCause() const {
    // libarchive tells encryption it cannot read only in its words ("Encrypted file is
    // unsupported", "The archive header is encrypted...").
    const bool encrypted = error_.find("ncrypt") != std::string::npos ||
                           (a_ && archive_read_has_encrypted_entries(a_) > 0 && entry_ && isEncrypted());
    return encrypted ? Cause::Encrypted : Cause::Damaged;
}

std::string Archive::path() const {
    const char* p = archive_entry_pathname(entry_);
    if (!p) p = archive_entry_pathname_utf8(entry_);
    return p ? p : "";
}

bool Archive::isRegularFile() const {
    return archive_entry_filetype(entry_) == AE_IFREG;
}

bool Archive::isEncrypted() const {
    return archive_entry_is_encrypted(entry_);
}

bool Archive::isSingleFile() const {
    return archive_format(a_) == ARCHIVE_FORMAT_RAW;
}

ssize_t Archive::readData(char* buf, size_t n) {
    const la_ssize_t got = archive_read_data(a_, buf, n);
    if (got < 0) {
        setError("damaged member");
        return -1;
    }
    return got;
}

} // namespace engine::readers
