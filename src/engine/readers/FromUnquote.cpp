/*
 * Pulls the body through in blocks of up to 16 KiB and takes one ">" off lines that start with
 * quotes and "From ". Fresh bytes go into held_, unquote() moves the decided ones to out_, and
 * read() hands those out before it pulls more. lineStart_ carries over between blocks, so the rest
 * of a cut line is not taken for a new one.
 */
#include "FromUnquote.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace engine::readers {
namespace {

constexpr std::string_view kFrom = "From ";
// A run of ">" longer than this is no quoting: decided without waiting for its end.
constexpr size_t kMaxQuotes = 4096;

} // namespace

void FromUnquote::unquote() {
    size_t at = 0;
    while (at < held_.size()) {
        if (lineStart_) {
            size_t q = at;
            while (q < held_.size() && held_[q] == '>' && q - at < kMaxQuotes) ++q;
            if (q > at) {
                const std::string_view rest = std::string_view(held_).substr(q, kFrom.size());
                // Held ">>Fr" may still become ">>From ", so it waits for more bytes; ">>Fa" goes
                // out at once.
                if (!ended_ && rest.size() < kFrom.size() && kFrom.substr(0, rest.size()) == rest &&
                    q - at < kMaxQuotes)
                    break;
                if (rest == kFrom) ++at;
            }
            lineStart_ = false;
        }
        const size_t lineEnd = held_.find('\n', at);
        const size_t end = lineEnd == std::string::npos ? held_.size() : lineEnd + 1;
        out_.append(held_, at, end - at);
        at = end;
        lineStart_ = lineEnd != std::string::npos;
    }
    held_.erase(0, at);
}

size_t FromUnquote::read(char* buf, size_t n) {
    while (taken_ == out_.size()) {
        out_.clear();
        taken_ = 0;
        if (ended_ && held_.empty()) return 0;
        char more[16 * 1024];
        const size_t got = ended_ ? 0 : body_->read(more, sizeof more);
        if (got == 0) {
            // From here on unquote() holds nothing back, so the tail still goes out, even after a
            // failure.
            ended_ = true;
            if (!body_->failure().empty()) fail(body_->failure(), body_->failureCause());
        }
        held_.append(more, got);
        unquote();
    }
    const size_t take = std::min(n, out_.size() - taken_);
    std::memcpy(buf, out_.data() + taken_, take);
    taken_ += take;
    return take;
}

} // namespace engine::readers
