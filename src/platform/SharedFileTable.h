#pragma once

namespace platform {

// The process's shared table of descriptors, as threads with tables of their own
// (OwnFileTable) reach it: through a pidfd of the process, open here. Made on a thread
// of the shared table before those threads start, and ended there after they ended.
class SharedFileTable {
public:
    // Finds out once whether the system lets a thread have a table of its own and copy
    // descriptors from this one (containers may refuse the calls, old kernels lack them).
    SharedFileTable();
    ~SharedFileTable();
    SharedFileTable(const SharedFileTable&) = delete;
    SharedFileTable& operator=(const SharedFileTable&) = delete;

    // Whether a thread can work with a table of its own and reach this one's files.
    bool reachable() const { return pidfd_ >= 0; }
    // The process's pidfd; -1 when not reachable.
    int pidfd() const { return pidfd_; }

private:
    int pidfd_;
};

} // namespace platform
