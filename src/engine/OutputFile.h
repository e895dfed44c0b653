#pragma once
#include "FileIdentity.h"
#include "SearchError.h"

#include <cerrno>
#include <string>
#include <sys/types.h>

namespace engine {

// A results file held open for the length of a search. It is opened the way a
// shell's ">" opens a file: whatever is at the path is written through, never
// unlinked or replaced, so links, devices and FIFOs stay what they are. A regular
// file is locked (advisory, flock) so that two searches never write one file, and is
// emptied only when the search starts writing, so a run that searches nothing leaves
// it as it was.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens (creating it if need be) and locks; false with error() set when the file
    // cannot be opened or another search holds it. Blocks on a FIFO until it has a
    // reader, as a shell does.
    bool open(const std::string& path);
    // Writes to a descriptor opened by someone else (standard output): never locked,
    // emptied or closed here.
    void attach(int fd);

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // The file a search must not read, when it is a regular file; unknown otherwise.
    FileIdentity identity() const { return identity_; }
    // Whether the file can be cut back (a regular file this object opened).
    bool truncatable() const { return owned_ && regular_; }
    // The search began writing: what the file held before is gone.
    bool started() const { return started_; }
    // Why open() failed: the path and the system's reason, with its error number.
    const SearchError& error() const { return error_; }
    // open() failed because another search holds the file.
    bool busy() const { return error_.errorNumber() == EWOULDBLOCK; }
    // Why open() failed, as the user reads it, for the file they know as `role`
    // ("output file"): in use by another search, or not to be created and why.
    std::string openFailure(const std::string& role) const;

    // Empties a regular file this object opened; devices, FIFOs and attached
    // descriptors are written as they are. Once started the file is never removed.
    // Started again (several searches writing one file in turn), it keeps what it
    // holds and begins a new part after it.
    bool start();
    // Cuts the current part back to `size` bytes, where nothing half-written remains;
    // what earlier parts wrote stays.
    bool truncateTo(off_t size);
    // Closes, releasing the lock. A file this object created and never started is
    // removed again: a run that wrote nothing leaves the folder as it found it.
    void close();

private:
    std::string path_;
    SearchError error_{""};
    int fd_ = -1;
    bool owned_ = false;
    bool regular_ = false;
    bool created_ = false;
    bool started_ = false;
    off_t partStart_ = 0; // where the current part begins
    FileIdentity identity_;
};

} // namespace engine
