/*
 * Gives out the header lines and an empty line first, then the body parts block by block, each
 * closed before the next is opened.
 */
#include "MessageText.h"

namespace engine::readers {

bool MessageText::makeChunk() {
    if (!headersOut_) {
        headersOut_ = true;
        chunk_ = std::move(headers_);
        chunk_ += '\n';
        return true;
    }
    while (body_ || (body_ = open_(next_++))) {
        char buf[16 * 1024];
        if (const size_t got = body_->read(buf, sizeof buf)) {
            chunk_.append(buf, got);
            atLineStart_ = buf[got - 1] == '\n';
            return true;
        }
        if (!body_->failure().empty()) fail(body_->failure(), body_->failureCause());
        body_.reset();
        // Without this newline a part ending in "abc" would run into the first line of the next.
        if (!atLineStart_) {
            chunk_ = "\n";
            atLineStart_ = true;
            return true;
        }
    }
    return false;
}

} // namespace engine::readers
