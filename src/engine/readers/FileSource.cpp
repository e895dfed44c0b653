#include "FileSource.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine::readers {

size_t FileSource::read(char* buf, size_t n) {
    if (!failure().empty()) return 0;
    for (;;) {
        const ssize_t got = ::read(fd_, buf, n);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno == EINTR) continue;
        fail(std::string("cannot be read: ") + std::strerror(errno));
        return 0;
    }
}

} // namespace engine::readers
