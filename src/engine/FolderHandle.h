#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// An open folder, shared by the files queued from it: they are opened relative to it,
// which spares the system a walk down the whole path for every file and keeps paths
// of any length working.
class FolderHandle {
public:
    // Null when the folder cannot be opened.
    static std::shared_ptr<FolderHandle> Open(const std::string& path);
    // Takes over a descriptor of an open folder.
    explicit FolderHandle(int fd);
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    int fd() const { return fd_; }
    // Tells this folder from every other opened in the process's life, whatever number
    // its descriptor has: a closed folder's number is given to the next one opened.
    uint64_t id() const { return id_; }

private:
    int fd_;
    uint64_t id_;
};

} // namespace engine
