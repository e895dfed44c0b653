#include "SharedFileTable.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// A pidfd of the process when threads can leave its table and copy descriptors from it;
// else -1.
int ReachingPidfd() {
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer keeps one table of descriptors for the whole process: the same
    // number opened and closed in two tables looks to it like a race on one descriptor.
    return -1;
#else
    // The process's pidfd names its first thread, which never leaves the shared table.
    const int pidfd = int(syscall(SYS_pidfd_open, getpid(), 0));
    if (pidfd < 0) return -1;
    // A copy of a descriptor of ours, and a close of none: refused here, refused on every
    // thread, so that a thread that left the table never finds itself unable to go on.
    const int copy = int(syscall(SYS_pidfd_getfd, pidfd, pidfd, 0));
    const bool closesRanges = syscall(SYS_close_range, ~0U, ~0U, 0) == 0;
    if (copy >= 0) close(copy);
    if (copy >= 0 && closesRanges) return pidfd;
    close(pidfd);
    return -1;
#endif
}

} // namespace

SharedFileTable::SharedFileTable() : pidfd_(ReachingPidfd()) {}

SharedFileTable::~SharedFileTable() {
    if (pidfd_ >= 0) close(pidfd_);
}

} // namespace platform
