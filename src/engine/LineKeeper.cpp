/*
 * Gathers one line's bytes in a vector until an append would push them past the limit, then moves
 * them to a spool file that takes every later append until restart.
 */
#include "LineKeeper.h"

#include "SearchError.h"
#include "engine/readers/SpoolFile.h"

namespace engine {

LineKeeper::LineKeeper(size_t maxInMemory) : maxInMemory_(maxInMemory) {}

LineKeeper::~LineKeeper() = default;

void LineKeeper::restart() {
    memory_.clear();
    spool_.reset();
    size_ = 0;
}

void LineKeeper::append(const uint8_t* data, size_t n) {
    if (n == 0) return;
    // A total equal to the limit stays in memory: with 10, appends of 6 and 4 bytes do not spool.
    if (!spool_ && memory_.size() + n > maxInMemory_) {
        spool_ = std::make_unique<readers::SpoolFile>();
        spool_->write(reinterpret_cast<const char*>(memory_.data()), memory_.size());
        memory_.clear();
        memory_.shrink_to_fit();
    }
    if (spool_) {
        if (!spool_->write(reinterpret_cast<const char*>(data), n))
            throw SearchError("cannot keep a long line of a decoded text: " + spool_->failure());
    } else {
        memory_.insert(memory_.end(), data, data + n);
    }
    size_ += n;
}

int LineKeeper::spoolFd() const {
    // Needs a spool to exist; scan() checks that first.
    return spool_->fd();
}

} // namespace engine
