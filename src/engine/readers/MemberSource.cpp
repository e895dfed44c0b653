/*
 * Reads the archive's current member straight into the caller's buffer and returns 0 after a
 * failure or when the budget refuses the bytes just read.
 */
#include "MemberSource.h"

#include "Archive.h"

namespace engine::readers {

size_t MemberSource::read(char* buf, size_t n) {
    if (!failure().empty()) return 0;
    const ssize_t got = archive_.readData(buf, n);
    if (got < 0) {
        fail(archive_.error(), archive_.errorCause());
        return 0;
    }
    if (!charge(budget_, static_cast<uint64_t>(got))) return 0;
    return static_cast<size_t>(got);
}

} // namespace engine::readers
