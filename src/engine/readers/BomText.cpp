/*
 * Picks the encoding from the first three bytes at most, then serves reads by one of two paths.
 * Without a decoder, read() hands out what detect() left in head_, then reads the raw source
 * straight into the caller's buffer. With one, raw bytes pass through input_ and the decoder into
 * decoded_, from which reads are served.
 */
#include "BomText.h"

#include <algorithm>
#include <cstring>

namespace engine::readers {

size_t BomText::rawRead(char* buf, size_t n) {
    if (rawEnded_) return 0;
    const size_t got = raw_.read(buf, n);
    if (got == 0) {
        rawEnded_ = true;
        if (!raw_.failure().empty()) fail(raw_.failure(), raw_.failureCause());
    }
    return got;
}

void BomText::detect() {
    detected_ = true;
    char head[3];
    size_t have = 0;
    // A read may give fewer bytes than asked, so a mark can arrive in pieces; only the end of the
    // text stops this early.
    while (have < sizeof head) {
        const size_t got = rawRead(head + have, sizeof head - have);
        if (got == 0) break;
        have += got;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(head);
    size_t skip = 0;
    if (have == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding_ = Encoding::Utf8Bom;
        skip = 3;
    } else if (have >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding_ = Encoding::Utf16Le;
        skip = 2;
    } else if (have >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding_ = Encoding::Utf16Be;
        skip = 2;
    }
    // Bytes read past the mark are text and must not be lost: FF FE 41 leaves 41, which becomes
    // the decoder's first input.
    head_.assign(head + skip, have - skip);
    if (encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be) {
        decoder_ = std::make_unique<Utf16Decoder>(encoding_ == Encoding::Utf16Be);
        input_ = std::move(head_);
        head_.clear();
    }
}

bool BomText::decodeMore(size_t want) {
    decoded_.clear();
    decodedAt_ = 0;
    // Some input may decode to nothing yet, and a read of 0 bytes would pass for the end, so this
    // goes on until text comes or the raw source ends.
    while (decoded_.empty()) {
        const size_t had = input_.size();
        input_.resize(had + std::max<size_t>(want, 2));
        input_.resize(had + rawRead(input_.data() + had, input_.size() - had));
        if (input_.empty()) {
            if (!rawEnded_) continue;
            decoder_->finish(decoded_);
            return !decoded_.empty();
        }
        decoder_->decode(reinterpret_cast<const uint8_t*>(input_.data()), input_.size(), decoded_);
        input_.clear();
    }
    return true;
}

size_t BomText::read(char* buf, size_t n) {
    if (n == 0) return 0;
    if (!detected_) detect();
    if (!decoder_) {
        if (!head_.empty()) {
            const size_t take = std::min(n, head_.size());
            std::memcpy(buf, head_.data(), take);
            head_.erase(0, take);
            return take;
        }
        return rawRead(buf, n);
    }
    if (decodedAt_ == decoded_.size() && !decodeMore(n)) return 0;
    const size_t take = std::min(n, decoded_.size() - decodedAt_);
    std::memcpy(buf, decoded_.data() + decodedAt_, take);
    decodedAt_ += take;
    return take;
}

} // namespace engine::readers
