/*
 * Reads one zip member straight from its place in the file, by positioned reads that leave the
 * descriptor's offset alone. The constructor checks the entry and its local header, finds where
 * the packed data starts and, for a deflated member, sets up zlib. Each read() then pulls packed
 * bytes through readPacked(), inflates them if needed and charges the bytes it gives out to the
 * budget. Once a failure is set or the end is reached, read() returns 0.
 */
#include "ZipEntrySource.h"

#include <algorithm>
#include <unistd.h>
#include <zlib.h>

namespace engine::readers {

ZipEntrySource::ZipEntrySource(int fd, const ZipIndex::Entry& entry, ReadBudget& budget) : fd_(fd), budget_(budget) {
    if (entry.encrypted) {
        fail("encrypted", Cause::Encrypted);
        return;
    }
    if (entry.method != 0 && entry.method != 8) {
        fail("compressed by method " + std::to_string(entry.method), Cause::Damaged);
        return;
    }
    unsigned char header[30];
    if (::pread(fd, header, sizeof header, static_cast<off_t>(entry.headerAt)) != static_cast<ssize_t>(sizeof header) ||
        header[0] != 'P' || header[1] != 'K' || header[2] != 3 || header[3] != 4) {
        fail("damaged member header", Cause::Damaged);
        return;
    }
    // The name and extra field lengths are little-endian: with an 8-byte name and 28 extra bytes,
    // the data starts 66 bytes after headerAt.
    at_ = entry.headerAt + 30 + (header[26] | header[27] << 8) + (header[28] | header[29] << 8);
    left_ = entry.packedSize;
    deflated_ = entry.method == 8;
    if (deflated_) {
        zip_ = std::make_unique<z_stream>();
        // Negative window bits mean raw deflate, since zip members carry no zlib header.
        if (inflateInit2(zip_.get(), -MAX_WBITS) != Z_OK) {
            // Reset, so that the destructor does not call inflateEnd on a stream that was never
            // set up.
            zip_.reset();
            fail("out of memory", Cause::ReaderError);
        }
    }
}

ZipEntrySource::~ZipEntrySource() {
    if (zip_) inflateEnd(zip_.get());
}

size_t ZipEntrySource::readPacked(char* buf, size_t n) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(n, left_));
    if (want == 0) return 0;
    const ssize_t got = ::pread(fd_, buf, want, static_cast<off_t>(at_));
    if (got <= 0) {
        fail("cut short", Cause::Damaged);
        return 0;
    }
    at_ += static_cast<uint64_t>(got);
    left_ -= static_cast<uint64_t>(got);
    return static_cast<size_t>(got);
}

size_t ZipEntrySource::read(char* buf, size_t n) {
    if (!failure().empty() || ended_ || n == 0) return 0;
    size_t got = 0;
    if (!deflated_) {
        got = readPacked(buf, n);
    } else {
        zip_->next_out = reinterpret_cast<Bytef*>(buf);
        zip_->avail_out = static_cast<uInt>(std::min<size_t>(n, 1u << 30));
        // Input may be consumed before any output appears, and returning 0 then would look like
        // the end.
        while (got == 0 && failure().empty()) {
            if (zip_->avail_in == 0) {
                packed_.resize(64 * 1024);
                const size_t in = readPacked(packed_.data(), packed_.size());
                zip_->next_in = reinterpret_cast<Bytef*>(packed_.data());
                zip_->avail_in = static_cast<uInt>(in);
            }
            const int r = inflate(zip_.get(), Z_NO_FLUSH);
            got = static_cast<size_t>(reinterpret_cast<char*>(zip_->next_out) - buf);
            if (r == Z_STREAM_END) {
                ended_ = true;
                break;
            }
            if (r != Z_OK && !(r == Z_BUF_ERROR && got > 0)) {
                fail(zip_->msg ? std::string("damaged member: ") + zip_->msg : "damaged member", Cause::Damaged);
                break;
            }
            if (got == 0 && zip_->avail_in == 0 && left_ == 0) {
                fail("cut short", Cause::Damaged);
                break;
            }
        }
    }
    if (got == 0) ended_ = true;
    if (!charge(budget_, got)) return 0;
    return got;
}

} // namespace engine::readers
