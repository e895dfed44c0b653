/*
 * Serves the text in memory first, then passes reads on to the following source and copies its
 * failure, so that callers need to ask only this object.
 */
#include "StringSource.h"

#include <algorithm>
#include <cstring>

namespace engine::readers {

size_t StringSource::read(char* buf, size_t n) {
    if (at_ < text_.size()) {
        const size_t take = std::min(n, text_.size() - at_);
        std::memcpy(buf, text_.data() + at_, take);
        at_ += take;
        return take;
    }
    if (!rest_) return 0;
    const size_t got = rest_->read(buf, n);
    if (got == 0 && !rest_->failure().empty()) fail(rest_->failure(), rest_->failureCause());
    return got;
}

} // namespace engine::readers
