#pragma once
#include "FolderHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Orders names as NTFS lists them: by their upper-cased form, then by their bytes, so
// results come out the same on every machine whatever the file system's own order.
bool NameLess(std::string_view a, std::string_view b);

// One file of a folder listing.
struct FileEntry {
    std::string name;
    uint64_t size = 0;
};

// The bytes of `files` together, as the totals count them.
int64_t BytesOf(const std::vector<FileEntry>& files);

// The regular files of a folder whose names match the mask, hidden ones (names
// beginning with ".") left out, sorted by NameLess. A folder that cannot be listed
// gives an empty list. Links to regular files count as regular files, but for links
// into a kernel file system (/sys, /proc), which are left out.
std::vector<FileEntry> ListFolderFiles(const std::string& folder, std::string_view mask);

// Everything of a folder at once, for the walk and the totals: every subfolder
// (hidden ones too, links to folders included) and every regular file whatever its
// name, both sorted by NameLess (links to files of a kernel file system left out).
// `listed` is false when the folder could not be read.
// Sizes are read only when asked for: the walk learns them when it opens the files.
struct FolderListing {
    bool listed = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    std::shared_ptr<FolderHandle> handle; // the folder, still open
    // A kernel or virtual file system (proc, sys, ...): no user files, and files that
    // claim terabytes or never end.
    bool pseudoFileSystem = false;
    std::vector<std::string> subfolders;
    std::vector<FileEntry> files;
};
FolderListing ListFolder(const std::string& folder, bool withSizes);
// The same of a folder already open; the listing keeps the handle. `parent`: the listing
// of the folder it was opened in, if any: a folder on the same device is on the same
// file system, which is then not asked again (once per folder showed on a big tree).
FolderListing ListFolderAt(std::shared_ptr<FolderHandle> handle, bool withSizes, const FolderListing* parent = nullptr);

} // namespace engine
