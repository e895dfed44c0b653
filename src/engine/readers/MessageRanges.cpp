/*
 * Splits the file into messages line by line, keeping just the first few bytes of each line.
 * nextLine() refills buf_ from pos_ and moves pos_ past the line; next() starts a range at pos_
 * and, in an mbox, ends it at the next "From " line. That line is consumed by then, so the
 * following call starts right behind it.
 */
#include "MessageRanges.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine::readers {
namespace {

constexpr size_t kHeadBytes = 5; // enough for "From " and "--"

bool Empty(const std::string& head) {
    return head == "\n" || head == "\r\n";
}

} // namespace

bool MessageRanges::nextLine(Line& line) {
    line = {pos_, pos_, {}};
    for (;;) {
        if (pos_ >= bufAt_ + have_) {
            ssize_t got;
            do got = ::pread(fd_, buf_, sizeof buf_, static_cast<off_t>(pos_));
            while (got < 0 && errno == EINTR);
            if (got < 0) error_ = std::string("cannot be read: ") + std::strerror(errno);
            if (got <= 0) {
                line.end = pos_;
                // A last line without a newline still counts; an empty head means that nothing was
                // left.
                return !line.head.empty();
            }
            bufAt_ = pos_;
            have_ = static_cast<size_t>(got);
        }
        const char* from = buf_ + (pos_ - bufAt_);
        const size_t left = have_ - (pos_ - bufAt_);
        const char* lineEnd = static_cast<const char*>(std::memchr(from, '\n', left));
        const size_t take = lineEnd ? static_cast<size_t>(lineEnd - from) + 1 : left;
        // A line may span several buffers, so its head is gathered across refills until it has
        // kHeadBytes.
        if (line.head.size() < kHeadBytes) line.head.append(from, std::min(take, kHeadBytes - line.head.size()));
        pos_ += take;
        if (lineEnd) {
            line.end = pos_;
            return true;
        }
    }
}

bool MessageRanges::next(Range& range) {
    if (ended_) return false;
    Line line;
    if (mbox_ && !started_ && !nextLine(line)) return false; // the first "From " line
    started_ = true;
    range = {pos_, pos_, 0, 0};
    bool inHeader = true, lastEmpty = false;
    uint64_t lastStart = pos_;
    while (nextLine(line)) {
        if (mbox_ && line.head.rfind("From ", 0) == 0) {
            // The empty line before the next message's "From " line parts them.
            range.end = lastEmpty ? lastStart : line.start;
            return true;
        }
        if (inHeader && Empty(line.head)) {
            inHeader = false;
            range.headerBytes = line.start - range.start;
        }
        if (line.head.rfind("--", 0) == 0) ++range.boundaryLines;
        lastEmpty = Empty(line.head);
        lastStart = line.start;
    }
    ended_ = true;
    range.end = pos_;
    if (inHeader) range.headerBytes = range.end - range.start;
    // An empty single mail still gives one empty range, an empty stretch at the end of an mbox
    // gives none, and a read error drops the last range.
    return error_.empty() && (range.end > range.start || !mbox_);
}

} // namespace engine::readers
