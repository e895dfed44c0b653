/*
 * Collects result entries in a memory buffer and writes them to a descriptor in large pieces. The
 * entry methods all go through put, which flushes once 64 KiB are held, and close flushes the
 * rest. The target has to be set first, by create, createOnFirstWrite or attach, because a flush
 * with no open descriptor discards what was buffered.
 */
#include "ResultsWriter.h"

#include "Text.h"
#include "Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr size_t kFlushAt = 1 << 16;

// Counts characters rather than bytes, so a multi-byte group separator does not upset the padding.
size_t CharCount(std::string_view s) {
    size_t n = 0;
    auto p = reinterpret_cast<const uint8_t*>(s.data());
    const auto end = p + s.size();
    while (p < end) {
        p += utf8::Decode(p, end).length;
        ++n;
    }
    return n;
}

} // namespace

std::string FormatLineRecord(int64_t lineNumber, std::string_view snippet, std::string_view separator) {
    std::string field = "  Line: " + FormatGrouped(lineNumber, separator);
    // There is always a gap before the snippet: a field of 13 characters gets one space, one of 14
    // gets fourteen.
    field.append(14 - CharCount(field) % 14, ' ');
    field.append(snippet);
    return field;
}

ResultsWriter::ResultsWriter(std::string groupSeparator) : separator_(std::move(groupSeparator)) {}

ResultsWriter::~ResultsWriter() { close(); }

bool ResultsWriter::create(const std::string& path) {
    path_ = path;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        fail("cannot delete the old results file");
        return false;
    }
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail("cannot create the results file");
        return false;
    }
    owned_ = true;
    return true;
}

void ResultsWriter::createOnFirstWrite(const std::string& path) {
    path_ = path;
    deferred_ = true;
}

void ResultsWriter::abandon() {
    // With the flag cleared, the flush in close no longer creates the file.
    deferred_ = false;
    buffer_.clear();
}

void ResultsWriter::attach(int fd) {
    fd_ = fd;
    owned_ = false;
}

void ResultsWriter::entryHead(std::string_view path) {
    put(" \r\n");
    if (path.find_first_of("\r\n") == std::string_view::npos) {
        put(path);
    } else {
        // A line end inside a file name would split the entry and make its second half
        // read as a path of its own; such names are written with "?" in its place.
        std::string shown(path);
        for (char& c : shown)
            if (c == '\r' || c == '\n') c = '?';
        put(shown);
    }
    put("\r\n");
}

void ResultsWriter::foundLine(std::string_view term) {
    put("  Found: \"");
    put(term);
    put("\"\r\n");
}

void ResultsWriter::lineRecord(int64_t lineNumber, std::string_view snippet) {
    put(FormatLineRecord(lineNumber, snippet, separator_));
    put("\r\n");
}

void ResultsWriter::put(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) flush();
}

void ResultsWriter::flush() {
    // This comes before the look at the buffer, so closing a deferred writer creates the file even
    // when nothing was put.
    if (deferred_) {
        deferred_ = false;
        create(path_);
    }
    size_t done = 0;
    while (fd_ >= 0 && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take just part of the buffer, and the loop goes on from there; zero counts
        // as a failure, or it could spin forever.
        if (n <= 0) {
            fail("cannot write the results file");
            break;
        }
        done += size_t(n);
    }
    // Emptied after a failure too, so the buffer does not grow while the search goes on.
    buffer_.clear();
}

void ResultsWriter::fail(const std::string& what) {
    // The first failure is the one kept. The text comes from errno, so call this before anything
    // else can change it.
    if (error_.empty()) error_ = what + (path_.empty() ? "" : " " + path_) + ": " + std::strerror(errno);
}

bool ResultsWriter::close() {
    flush();
    if (fd_ >= 0 && owned_ && ::close(fd_) != 0) fail("cannot close the results file");
    // A second close, such as the destructor's, then finds no descriptor to close again.
    fd_ = -1;
    return error_.empty();
}

} // namespace engine
