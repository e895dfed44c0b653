/*
 * Caps the bytes that one search's temporary files hold together, using one atomic counter instead
 * of a lock.
 */
#include "DiskBudget.h"

#include "SpoolFile.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace engine::readers {

std::shared_ptr<DiskBudget> DiskBudget::ForSearch(uint64_t cap) {
    struct statvfs fs {};
    if (::statvfs(SpoolFile::Folder().c_str(), &fs) == 0)
        cap = std::min<uint64_t>(cap, uint64_t(fs.f_bavail) * fs.f_frsize / 2);
    return std::make_shared<DiskBudget>(cap);
}

bool DiskBudget::take(uint64_t n) {
    uint64_t used = used_.load(std::memory_order_relaxed);
    // Testing against max_ - n avoids a wrapping sum: with max_ 100 and 90 used, n = 20 fails as
    // 90 > 80.
    do
        if (n > max_ || used > max_ - n) return false;
    while (!used_.compare_exchange_weak(used, used + n, std::memory_order_relaxed));
    return true;
}

} // namespace engine::readers
