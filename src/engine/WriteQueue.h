#pragma once
#include "FolderListing.h"
#include "SkipReason.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <span>
#include <string>

namespace engine {

// What the writer has still to go through, in the results' order: the folders the walk
// reached, the folders it left out and the files handed to the scanners. Bounded, so
// that the walk, done by the thread that also writes, keeps the scanners busy without
// running far ahead of what the user sees (and what a cancel is judged by). Belongs to
// the search's own thread.
class WriteQueue {
public:
    // Files queued or waiting to be written, at most: enough to keep the scanners busy
    // through a run of small folders (with 1,024, 15 scanners on a tree of 78,000 small
    // files went to sleep for want of work twice as often). Their names are small and
    // the pool bounds what their results hold.
    static constexpr size_t kMaxFiles = 4096;
    // Folders the walk may be ahead of the writer: each one with files keeps a
    // descriptor open until they are scanned, a quarter of the usual 1,024 at most.
    static constexpr size_t kMaxFolders = 256;

    struct Step {
        enum class Kind { Folder, Skip, File };
        Kind kind;
        std::shared_ptr<const std::string> folder; // the step's folder, or the file's
        std::string name;                          // of a file
        size_t seq = 0;                            // a file's sequence number in the pool
        SkipReason reason = {};                    // why a folder was left out
    };

    void folderReached(std::shared_ptr<const std::string> folder);
    // Counted with the folders, so that a tree of unreadable folders keeps the walk as
    // near to the writer as any other.
    void folderLeftOut(const std::string& path, SkipReason reason);
    // Files of `folder` submitted to the scanners as `first`, `first` + 1, ...
    void filesSubmitted(const std::shared_ptr<const std::string>& folder, size_t first,
                        std::span<const FileEntry> files);

    bool empty() const { return steps_.empty(); }
    const Step& front() const { return steps_.front(); }
    Step take();

    // Whether `files` files or the most folders wait to be written.
    bool holds(size_t files) const { return files_ >= files || folders_ >= kMaxFolders; }
    // How many more files may be queued now.
    size_t fileRoom() const { return kMaxFiles - files_; }

private:
    std::deque<Step> steps_;
    size_t files_ = 0;
    size_t folders_ = 0;
};

} // namespace engine
