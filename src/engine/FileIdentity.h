#pragma once
#include <cstdint>

namespace engine {

// A file as the system knows it, whatever path leads to it: its device and inode.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

} // namespace engine
