#include "ScanInput.h"

#include "LineEnds.h"
#include "engine/readers/TextSource.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <vector>

namespace engine {

ScanInput::ScanInput(int fd, uint64_t limit, uint64_t skip) : fd_(fd), limit_(limit), skip_(std::min(skip, limit)) {}

ScanInput::ScanInput(readers::TextSource& text, int fileFd, uint64_t fileSize)
    : fd_(fileFd),
      limit_(fileSize),
      text_(&text) {}

size_t ScanInput::read(uint8_t* out, size_t max) {
    if (!text_) {
        const size_t got = readAt(out, max, offset_);
        offset_ += got;
        return got;
    }
    // A document hands its text out a page or a part at a time: the scan wants its
    // buffer full, not a matcher call per small piece.
    size_t done = 0;
    while (done < max && !textEnded_) {
        const size_t got = text_->read(reinterpret_cast<char*>(out) + done, max - done);
        textEnded_ = got == 0;
        done += got;
    }
    return done;
}

uint64_t ScanInput::fileBytesRead() const {
    if (!text_) return skip_ + offset_;
    // The readers read the file in order (a PDF is the exception, and shows none).
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    return at < 0 ? 0 : std::min<uint64_t>(uint64_t(at), limit_);
}

size_t ScanInput::readAt(uint8_t* out, size_t max, uint64_t at) const {
    const uint64_t from = skip_ + at;
    if (from >= limit_) return 0;
    const size_t want = size_t(std::min<uint64_t>(max, limit_ - from));
    size_t done = 0;
    while (done < want) {
        const ssize_t n = ::pread(fd_, out + done, want - done, off_t(from + done));
        if (n < 0 && errno == EINTR) continue;
        // The rest of the file is lost; what was read before still counts.
        if (n < 0) readFailed_ = true;
        if (n <= 0) break;
        done += size_t(n);
    }
    return done;
}

std::optional<int64_t> ScanInput::lineCount(const uint8_t* head, size_t headSize,
                                            const std::function<bool()>& stop) const {
    // How often the count looks at `stop`: a stop is honoured within a few milliseconds,
    // at a cost no profile shows.
    constexpr unsigned kBlocksPerLook = 16;
    bool cr = false;
    uint64_t lines = CountLineEnds(head, headSize, cr);
    uint8_t last = headSize > 0 ? head[headSize - 1] : '\n';
    uint64_t at = headSize;
    if (at < size()) {
        std::vector<uint8_t> block(1 << 16);
        unsigned blocks = 0;
        while (const size_t got = readAt(block.data(), block.size(), at)) {
            if (++blocks % kBlocksPerLook == 0 && stop && stop()) return std::nullopt;
            lines += CountLineEnds(block.data(), got, cr);
            last = block[got - 1];
            at += got;
        }
    }
    return int64_t(lines + (last != '\r' && last != '\n'));
}

} // namespace engine
