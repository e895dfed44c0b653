#include "SkipListWriter.h"

#include <cerrno>
#include <unistd.h>

namespace engine {
namespace {

constexpr size_t kBuffer = 64 * 1024;

} // namespace

SkipListWriter::SkipListWriter(Write write) : write_(std::move(write)) {}

void SkipListWriter::skipped(std::string_view path, SkipReason reason) {
    counts_.add(reason);
    if (error_ != 0) return;
    // A line end in a name would split its line; it is written as "?", as the
    // results file writes it.
    for (const char c : path) buffer_ += c == '\n' || c == '\r' ? '?' : c;
    buffer_.append("\t").append(SkipReasonText(reason)).append("\n");
    if (buffer_.size() >= kBuffer) flush();
}

bool SkipListWriter::flush() {
    if (error_ == 0 && !buffer_.empty()) {
        errno = 0;
        if (!write_(buffer_)) error_ = errno != 0 ? errno : EIO;
    }
    buffer_.clear();
    return error_ == 0;
}

bool WriteAllTo(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

} // namespace engine
