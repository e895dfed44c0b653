#include "SkipReason.h"

#include <cerrno>
#include <numeric>

namespace engine {

std::string_view SkipReasonText(SkipReason reason) {
    switch (reason) {
    case SkipReason::PermissionDenied: return "permission denied";
    case SkipReason::Vanished: return "vanished";
    case SkipReason::ChangedType: return "changed type";
    case SkipReason::ReadError: return "read error";
    case SkipReason::FolderNotListed: return "folder not listed";
    case SkipReason::KernelFileSystem: return "kernel file system";
    case SkipReason::BytesOnly: return "read as bytes only";
    case SkipReason::Encrypted: return "encrypted";
    case SkipReason::Damaged: return "damaged";
    case SkipReason::OverSizeBudget: return "over the size budget";
    case SkipReason::OverDiskBudget: return "over the disk budget";
    case SkipReason::NestedTooDeep: return "nested too deep";
    case SkipReason::RefusedXml: return "refused XML";
    }
    return "read error";
}

SkipReason FileSkipReason(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM: return SkipReason::PermissionDenied;
    case ENOENT: return SkipReason::Vanished;
    case ENXIO: // a socket or a device without its driver
    case ENODEV: return SkipReason::ChangedType;
    default: return SkipReason::ReadError;
    }
}

SkipReason FolderSkipReason(int errorNumber) {
    switch (errorNumber) {
    case ENOENT: return SkipReason::Vanished;
    case ENOTDIR: return SkipReason::ChangedType;
    // EACCES has no case here as it has for files: a folder that refuses access is reported as not
    // listed, not as permission denied.
    default: return SkipReason::FolderNotListed;
    }
}

int64_t SkipCounts::total() const {
    return std::accumulate(byReason.begin(), byReason.end(), int64_t(0));
}

} // namespace engine
