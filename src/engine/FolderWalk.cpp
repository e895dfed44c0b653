#include "FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace engine {
namespace {

// Folders kept open below the start folder: enough that ordinary trees never reopen
// one, few enough to stay far below any limit on open descriptors.
constexpr size_t kOpenFolders = 32;

std::shared_ptr<FolderHandle> OpenAt(int dirFd, const char* name) {
    const int fd = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? nullptr : std::make_shared<FolderHandle>(fd);
}

bool Is(const std::shared_ptr<FolderHandle>& handle, const FolderListing& listing) {
    struct stat st {};
    return handle && fstat(handle->fd(), &st) == 0 && uint64_t(st.st_dev) == listing.device &&
           uint64_t(st.st_ino) == listing.inode;
}

} // namespace

bool WalkedBefore(std::string_view a, std::string_view b) {
    // Where they differ, found a block at a time: the paths of a deep tree are long, and
    // a walk that resumes after a folder compares many of them.
    constexpr size_t kBlock = 256;
    const size_t shorter = std::min(a.size(), b.size());
    size_t same = 0;
    while (same + kBlock <= shorter && std::memcmp(a.data() + same, b.data() + same, kBlock) == 0) same += kBlock;
    while (same < shorter && a[same] == b[same]) ++same;
    // The names they share end at a "/"; the first name after them decides.
    const size_t slash = same == 0 ? std::string_view::npos : a.rfind('/', same - 1);
    const size_t at = slash == std::string_view::npos ? 0 : slash + 1;
    if (at >= a.size()) return false; // `a` is `b` or holds it
    if (at >= b.size()) return true;  // `b` holds `a`
    return NameLess(a.substr(at, a.find('/', at) - at), b.substr(at, b.find('/', at) - at));
}

FolderWalk::FolderWalk(std::string start, bool withSizes, SkipReport skipped)
    : start_(std::move(start)),
      withSizes_(withSizes),
      skipped_(std::move(skipped)) {}

bool FolderWalk::enter(const FolderListing& listing) {
    return listing.listed && !listing.pseudoFileSystem && visited_.emplace(listing.device, listing.inode).second;
}

void FolderWalk::skip(const std::string& path, SkipReason reason) const {
    if (skipped_) skipped_(path, reason);
}

bool FolderWalk::begin() {
    std::shared_ptr<FolderHandle> handle = FolderHandle::Open(start_);
    if (!handle) {
        skip(start_, FolderSkipReason(errno));
        return false;
    }
    FolderListing root = ListFolderAt(std::move(handle), withSizes_);
    if (!enter(root)) {
        skip(start_, root.pseudoFileSystem ? SkipReason::KernelFileSystem : SkipReason::FolderNotListed);
        return false;
    }
    stack_.push_back({std::string(), 0, std::move(root)});
    path_ = start_;
    return true;
}

void FolderWalk::descend(const FolderListing& parent, const std::string& name) {
    std::shared_ptr<FolderHandle> handle = OpenAt(parent.handle->fd(), name.c_str());
    if (!handle) {
        skip(path_ + name + "/", FolderSkipReason(errno));
        return;
    }
    // `parent` lies in the stack, which push() may move.
    FolderListing listing = ListFolderAt(std::move(handle), withSizes_, &parent);
    if (enter(listing)) {
        push(name, std::move(listing));
    } else if (!listing.listed || listing.pseudoFileSystem) {
        // A folder seen before is no loss: its files are searched where it was first reached.
        skip(path_ + name + "/", listing.listed ? SkipReason::KernelFileSystem : SkipReason::FolderNotListed);
    }
}

void FolderWalk::push(std::string name, FolderListing listing) {
    const size_t parentPathLength = path_.size();
    path_.append(name).append("/");
    stack_.push_back({std::move(name), parentPathLength, std::move(listing)});
    // The start folder stays open, for finding the way back down when all else fails.
    if (stack_.size() > kOpenFolders + 1) stack_[stack_.size() - kOpenFolders - 1].listing.handle.reset();
}

void FolderWalk::pop() {
    Frame done = std::move(stack_.back());
    stack_.pop_back();
    path_.resize(done.parentPathLength);
    if (stack_.empty() || stack_.back().listing.handle) return;
    stack_.back().listing.handle = reopen(stack_.size() - 1, done.listing.handle ? done.listing.handle->fd() : -1);
}

std::shared_ptr<FolderHandle> FolderWalk::reopen(size_t index, int childFd) const {
    const FolderListing& listing = stack_[index].listing;
    // Its child's ".." is the folder itself, unless the child was reached by a link.
    if (childFd >= 0)
        if (std::shared_ptr<FolderHandle> parent = OpenAt(childFd, ".."); Is(parent, listing)) return parent;
    // Then down from the start folder, name by name.
    std::shared_ptr<FolderHandle> at = stack_[0].listing.handle;
    for (size_t i = 1; at && i <= index; ++i) at = OpenAt(at->fd(), stack_[i].name.c_str());
    return Is(at, listing) ? at : nullptr;
}

bool FolderWalk::next() {
    if (!started_) {
        started_ = true;
        if (!begin()) return false;
    } else if (!stack_.empty()) {
        pop();
    }
    while (!stack_.empty()) {
        Frame& top = stack_.back();
        if (!top.listing.handle) {
            // It could not be opened again (moved or removed meanwhile): nothing more
            // of it can be read.
            skip(path_, SkipReason::Vanished);
            pop();
            continue;
        }
        if (top.nextSubfolder == top.listing.subfolders.size()) return true;
        // A copy: entering the folder grows the stack the name lies in.
        const std::string name = top.listing.subfolders[top.nextSubfolder++];
        descend(top.listing, name);
    }
    return false;
}

} // namespace engine
