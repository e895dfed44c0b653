/*
 * Opens a folder as a descriptor that closes with its handle's last owner, and numbers the handles
 * from 1 with a counter shared process-wide.
 */
#include "FolderHandle.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

std::shared_ptr<FolderHandle> FolderHandle::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? nullptr : std::make_shared<FolderHandle>(fd);
}

FolderHandle::FolderHandle(int fd) : fd_(fd) {
    static std::atomic<uint64_t> opened{0};
    id_ = ++opened;
}

FolderHandle::~FolderHandle() {
    close(fd_);
}

} // namespace engine
