#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A file as the system knows it, whatever path leads to it: its device and inode.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;

    // The regular file at `path`, links followed; unknown when there is none.
    static FileIdentity OfRegularFile(const std::string& path);
};

} // namespace engine
