/*
 * Bytes gather in memory until an append would pass the limit, then move to a spool file that
 * takes the rest of the line.
 */
#include "LineKeeper.h"

#include "SearchError.h"
#include "engine/readers/SpoolFile.h"

namespace engine {

LineKeeper::LineKeeper(size_t maxInMemory, std::shared_ptr<readers::DiskBudget> disk)
    : maxInMemory_(maxInMemory),
      disk_(std::move(disk)) {}

LineKeeper::~LineKeeper() = default;

void LineKeeper::restart() {
    memory_.clear();
    spool_.reset();
    size_ = 0;
    // cut_ stays set, so takeCut() can still report an earlier line's cut.
    cutLine_ = false;
}

void LineKeeper::append(const uint8_t* data, size_t n) {
    if (n == 0 || cutLine_) return;
    if (!spool_ && memory_.size() + n > maxInMemory_) {
        auto spool = std::make_unique<readers::SpoolFile>(disk_.get());
        // If the budget cuts here, spool_ stays null and scan() reads the bytes still in memory_.
        if (!write(*spool, memory_.data(), memory_.size())) return;
        spool_ = std::move(spool);
        memory_.clear();
        memory_.shrink_to_fit();
    }
    if (spool_) {
        if (!write(*spool_, data, n)) return;
    } else {
        memory_.insert(memory_.end(), data, data + n);
    }
    // Skipped when a write is cut, so scan() stops at the last whole append.
    size_ += n;
}

bool LineKeeper::write(readers::SpoolFile& spool, const uint8_t* data, size_t n) {
    if (spool.write(reinterpret_cast<const char*>(data), n)) return true;
    if (!spool.overDiskBudget()) throw SearchError("cannot keep a long line of a decoded text: " + spool.failure());
    cut_ = cutLine_ = true;
    return false;
}

int LineKeeper::spoolFd() const {
    return spool_->fd();
}

} // namespace engine
