/*
 * Reads a descriptor until the byte limit, the end of the file or an error, and repeats a call
 * that a signal interrupted.
 */
#include "FileSource.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine::readers {

size_t FileSource::read(char* buf, size_t n) {
    if (!failure().empty() || left_ == 0) return 0;
    // The cast loses nothing, since left_ is smaller than n here.
    if (n > left_) n = static_cast<size_t>(left_);
    for (;;) {
        const ssize_t got = ::read(fd_, buf, n);
        if (got >= 0) {
            left_ -= static_cast<uint64_t>(got);
            return static_cast<size_t>(got);
        }
        if (errno == EINTR) continue;
        fail(std::string("cannot be read: ") + std::strerror(errno), Cause::ReaderError);
        return 0;
    }
}

} // namespace engine::readers
