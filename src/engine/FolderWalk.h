#pragma once
#include "FolderListing.h"
#include "SkipReason.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Whether the folder `a` comes before the folder `b` in the walk's order; both paths
// end in "/" and lie below the same start folder. A folder inside another comes
// before it; else the first names that differ decide.
bool WalkedBefore(std::string_view a, std::string_view b);

// Walks a folder tree in scan order: every folder after all of its subfolders,
// subfolders in name order, depth first, the start folder last. Each folder is
// opened relative to its parent's descriptor, so no path length limits the depth, and
// the walk keeps its own stack, so neither does the thread's stack. Only the folders
// nearest the one being walked stay open; the others are opened again on the way back.
class FolderWalk {
public:
    // Told of every folder the walk leaves out (its path ends in "/"), at the point of
    // the walk where it would have been entered.
    using SkipReport = std::function<void(const std::string& path, SkipReason reason)>;

    // `start` ends in "/"; `withSizes` reads every file's size with the listings.
    FolderWalk(std::string start, bool withSizes, SkipReport skipped = {});

    // Moves to the next folder in scan order; false when the walk is over.
    bool next();

    // The folder reached, with a trailing "/", and its listing (its handle open).
    const std::string& path() const { return path_; }
    const FolderListing& listing() const { return stack_.back().listing; }
    // The files of that listing, taken out of it: the walk does not need them again.
    std::vector<FileEntry> takeFiles() { return std::move(stack_.back().listing.files); }

private:
    struct Frame {
        std::string name;        // relative to the parent frame
        size_t parentPathLength; // of path_ before this frame's name was added
        FolderListing listing;
        size_t nextSubfolder = 0;
    };
    // Whether the walk enters a folder: once per tree, never into a kernel file system.
    bool enter(const FolderListing& listing);
    // Lists the folder `name` of the open folder `parent` and enters it when it should
    // be; reports it when it cannot be or must not be.
    void descend(const FolderListing& parent, const std::string& name);
    // Lists the start folder; whether it is entered.
    bool begin();
    void skip(const std::string& path, SkipReason reason) const;
    void push(std::string name, FolderListing listing);
    void pop();
    // Opens the folder of the frame at `index` again after it was closed to save
    // descriptors; `childFd` is the folder just left, or -1.
    std::shared_ptr<FolderHandle> reopen(size_t index, int childFd) const;

    std::string start_;
    bool withSizes_;
    SkipReport skipped_;
    bool started_ = false;
    std::string path_;
    std::vector<Frame> stack_;
    // Folders already entered, by device and inode: links back into the tree (or
    // several links to one folder) neither loop nor multiply the work.
    std::set<std::pair<uint64_t, uint64_t>> visited_;
};

} // namespace engine
