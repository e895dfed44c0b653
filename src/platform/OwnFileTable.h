#pragma once
#include <cstdint>

namespace platform {

class SharedFileTable;

// A table of descriptors of the calling thread's own, for a thread that opens and closes
// many files while others do too: every open and close takes the lock of the table it
// goes to, and on a shared table threads opening small files spent more time waiting
// there than reading. The table holds standard input, output and error and nothing else
// of the process: no file the rest of it opens, writes or closes stays open through it.
// Made and ended on that thread, which must not use a descriptor of the shared table
// while the table is its own (folders are reached through folder()). Where the system
// refuses, the thread goes on in the shared table.
class OwnFileTable {
public:
    // Leaves the shared table when `shared` is given and reachable.
    explicit OwnFileTable(const SharedFileTable* shared);
    ~OwnFileTable();
    OwnFileTable(const OwnFileTable&) = delete;
    OwnFileTable& operator=(const OwnFileTable&) = delete;

    // Whether the thread works with a table of its own.
    bool own() const { return pidfd_ >= 0; }

    // The descriptor this thread uses for the open folder `sharedFd` of the shared
    // table, known by `key` (never reused for another folder): the descriptor itself in
    // the shared table, else a copy, kept while the same folder is asked for. -1 when
    // no copy could be made.
    int folder(uint64_t key, int sharedFd);

private:
    void dropFolder();

    int pidfd_ = -1; // this table's copy of the shared table's pidfd
    uint64_t folderKey_ = 0;
    int folderFd_ = -1;
};

} // namespace platform
