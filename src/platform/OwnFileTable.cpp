#include "OwnFileTable.h"

#include "SharedFileTable.h"

#include <algorithm>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

OwnFileTable::OwnFileTable(const SharedFileTable* shared) {
    if (!shared || !shared->reachable() || unshare(CLONE_FILES) != 0) return;
    // The copies of everything the process had open go, but those of standard input,
    // output and error and of the pidfd the shared table is reached through.
    const unsigned pidfd = unsigned(shared->pidfd());
    if (pidfd > 3) syscall(SYS_close_range, 3U, pidfd - 1, 0);
    syscall(SYS_close_range, std::max(pidfd + 1, 3U), ~0U, 0);
    pidfd_ = int(pidfd);
}

OwnFileTable::~OwnFileTable() {
    dropFolder();
    if (own()) close(pidfd_);
}

int OwnFileTable::folder(uint64_t key, int sharedFd) {
    if (!own()) return sharedFd;
    if (folderFd_ >= 0 && folderKey_ == key) return folderFd_;
    dropFolder();
    folderFd_ = int(syscall(SYS_pidfd_getfd, pidfd_, sharedFd, 0));
    folderKey_ = key;
    return folderFd_;
}

void OwnFileTable::dropFolder() {
    if (folderFd_ >= 0) close(folderFd_);
    folderFd_ = -1;
}

} // namespace platform
