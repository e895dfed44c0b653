#include "FolderListing.h"

#include "CaseKey.h"
#include "FileMask.h"
#include "FolderHandle.h"
#include "Utf8.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace engine {
namespace {

// Type of a directory entry, following links; stat only where readdir left it open.
struct EntryType {
    bool isDir = false;
    bool isFile = false;
    uint64_t size = 0;
};

bool IsPseudoFileSystem(int fd);

// Whether the link `name` leads to a file of a kernel file system (a link into /sys or
// /proc), which is no user's file and may never end or block a read.
bool LinksIntoPseudoFileSystem(int dirFd, const char* name) {
    const int fd = openat(dirFd, name, O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    const bool pseudo = IsPseudoFileSystem(fd);
    close(fd);
    return pseudo;
}

EntryType TypeOf(int dirFd, const char* name, unsigned char type, bool needSize) {
    EntryType t;
    if (type == DT_DIR) {
        t.isDir = true;
        return t;
    }
    if (type != DT_REG && type != DT_LNK && type != DT_UNKNOWN) return t;
    if (type == DT_REG && !needSize) {
        t.isFile = true;
        return t;
    }
    struct stat st {};
    if (fstatat(dirFd, name, &st, 0) != 0) return t;
    t.isDir = S_ISDIR(st.st_mode);
    // A folder on one is left out when the walk lists it; a file is left out here.
    t.isFile = S_ISREG(st.st_mode) && !(type == DT_LNK && LinksIntoPseudoFileSystem(dirFd, name));
    t.size = t.isFile ? uint64_t(st.st_size) : 0;
    return t;
}

bool IsPseudoFileSystem(int fd) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case 0x62656570 /* configfs */:
    case 0x19800202 /* mqueue */:
    case 0x65735543 /* fusectl */: return true;
    default: return false;
    }
}

// Calls fn(dirFd, name, type) for every entry but "." and "..". The entries are read
// straight from the descriptor that then serves as the folder's handle: a walk lists
// thousands of folders, and every system call saved per folder shows.
template <typename Fn>
void ForEachEntry(int fd, Fn&& fn) {
    alignas(dirent64) char buffer[32 * 1024];
    for (;;) {
        const ssize_t got = getdents64(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            fn(fd, entry->d_name, entry->d_type);
        }
    }
}

void SortEntries(std::vector<FileEntry>& files) {
    std::sort(files.begin(), files.end(),
              [](const FileEntry& a, const FileEntry& b) { return NameLess(a.name, b.name); });
}

} // namespace

bool NameLess(std::string_view a, std::string_view b) {
    // Character by character on upper-cased code points, which orders as the bytes of
    // the upper-cased names would; no copies, since sorting big folders calls this a lot.
    auto pa = reinterpret_cast<const uint8_t*>(a.data()), ea = pa + a.size();
    auto pb = reinterpret_cast<const uint8_t*>(b.data()), eb = pb + b.size();
    while (pa < ea && pb < eb) {
        uint32_t ka, kb;
        if (*pa < 0x80 && *pb < 0x80) {
            ka = UpperKey(*pa++);
            kb = UpperKey(*pb++);
        } else {
            const utf8::Char ca = utf8::Decode(pa, ea), cb = utf8::Decode(pb, eb);
            ka = UpperKey(ca.value);
            kb = UpperKey(cb.value);
            pa += ca.length;
            pb += cb.length;
        }
        if (ka != kb) return ka < kb;
    }
    if ((pa < ea) != (pb < eb)) return pb < eb;
    return a < b;
}

int64_t BytesOf(const std::vector<FileEntry>& files) {
    int64_t bytes = 0;
    for (const FileEntry& f : files) bytes += int64_t(f.size);
    return bytes;
}

std::vector<FileEntry> ListFolderFiles(const std::string& folder, std::string_view mask) {
    std::vector<FileEntry> files;
    const FileMask fileMask(mask);
    const std::shared_ptr<FolderHandle> handle = FolderHandle::Open(folder);
    if (!handle) return files;
    ForEachEntry(handle->fd(), [&](int dirFd, const char* entryName, unsigned char type) {
        const std::string_view name = entryName;
        if (name.front() == '.' || !fileMask.matches(name)) return;
        const EntryType t = TypeOf(dirFd, entryName, type, true);
        if (t.isFile) files.push_back({std::string(name), t.size});
    });
    SortEntries(files);
    return files;
}

FolderListing ListFolder(const std::string& folder, bool withSizes) {
    return ListFolderAt(FolderHandle::Open(folder), withSizes);
}

FolderListing ListFolderAt(std::shared_ptr<FolderHandle> handle, bool withSizes, const FolderListing* parent) {
    FolderListing listing;
    struct stat st {};
    if (!handle || fstat(handle->fd(), &st) != 0) return listing;
    listing.listed = true;
    listing.device = uint64_t(st.st_dev);
    listing.inode = uint64_t(st.st_ino);
    listing.pseudoFileSystem =
        parent && parent->device == listing.device ? parent->pseudoFileSystem : IsPseudoFileSystem(handle->fd());
    ForEachEntry(handle->fd(), [&](int dirFd, const char* name, unsigned char type) {
        const EntryType t = TypeOf(dirFd, name, type, withSizes);
        if (t.isDir)
            listing.subfolders.emplace_back(name);
        else if (t.isFile)
            listing.files.push_back({name, t.size});
    });
    listing.handle = std::move(handle);
    std::sort(listing.subfolders.begin(), listing.subfolders.end(), NameLess);
    SortEntries(listing.files);
    return listing;
}

} // namespace engine
