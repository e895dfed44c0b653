#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

namespace readers {
class TextSource;
}

// Where a scan takes its bytes from: a regular file read at offsets (past a UTF-8
// byte order mark, when it has one), or a text that can only be read once, in order
// (a decoded UTF-16 file, the text of a document or an archive member).
class ScanInput {
public:
    // The bytes of the open regular file `fd` from offset `skip` up to `limit`, its
    // size when opened, so that a growing file ends too. The caller keeps `fd` open.
    ScanInput(int fd, uint64_t limit, uint64_t skip);
    // The text of `text`, which comes from the open file `fileFd` of size `fileSize`:
    // how far that file has been read is the progress. Both must outlive the input.
    ScanInput(readers::TextSource& text, int fileFd, uint64_t fileSize);

    // Fills `out` with up to `max` of the next bytes; fewer only at the end.
    size_t read(uint8_t* out, size_t max);
    // Counts `n` bytes the caller already read from the file at the current offset.
    void skipRead(size_t n) { offset_ += n; }
    // Nothing is left to read: known for a file without reading on.
    bool ended() const { return text_ ? textEnded_ : offset_ >= limit_ - skip_; }
    // How many bytes of the file are behind the scan, for a progress display.
    uint64_t fileBytesRead() const;

    // A file's bytes can be read again at any offset of the text; a text that is
    // read once cannot, and the calls below are for a file's bytes only.
    bool seekable() const { return text_ == nullptr; }
    int fd() const { return fd_; }
    uint64_t size() const { return limit_ - skip_; }
    // Where text offset `at` lies in the file.
    uint64_t fileOffset(uint64_t at) const { return skip_ + at; }
    size_t readAt(uint8_t* out, size_t max, uint64_t at) const;
    // A read of the file failed: the scan saw only what came before.
    bool readFailed() const { return readFailed_; }
    // Reads from the start again.
    void restart() { offset_ = 0; }
    // The text's lines as a progress display counts them: a last line without an end
    // counts. `head` holds its first `headSize` bytes, read already; only the rest is read,
    // and none once `stop` says so: the count of a long file then gives nothing.
    std::optional<int64_t> lineCount(const uint8_t* head, size_t headSize, const std::function<bool()>& stop) const;

private:
    int fd_;
    uint64_t limit_;
    uint64_t skip_ = 0;
    uint64_t offset_ = 0; // of the text, for a file's bytes
    readers::TextSource* text_ = nullptr;
    bool textEnded_ = false;
    mutable bool readFailed_ = false;
};

} // namespace engine
