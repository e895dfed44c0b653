#include "ResultsWriter.h"

#include "GroupedNumbers.h"
#include "HeldResults.h"
#include "OutputFile.h"
#include "TermTally.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

constexpr size_t kFlushAt = 1 << 16;

// Counts decoded characters, not bytes, so that a group separator of several bytes does not upset
// the padding.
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
    // "  Line: 1,234" has 13 characters and gets one space; "  Line: 12,345" has exactly 14 and
    // gets 14 more, so the snippet never touches the number.
    field.append(14 - CharCount(field) % 14, ' ');
    field.append(snippet);
    return field;
}

ResultsWriter::ResultsWriter(std::string groupSeparator) : separator_(std::move(groupSeparator)) {}

ResultsWriter::~ResultsWriter() {
    close();
}

void ResultsWriter::begin(OutputFile& file, bool onFirstWrite) {
    file_ = &file;
    written_ = 0;
    deferred_ = true;
    // With nothing buffered, this flush only does the deferred step of emptying the file.
    if (!onFirstWrite) flush();
}

void ResultsWriter::holdWhile(std::function<bool()> holding, size_t memoryBound) {
    holding_ = std::move(holding);
    held_ = std::make_unique<HeldResults>(memoryBound, file_ ? file_->path() : std::string());
}

void ResultsWriter::abandon() {
    file_ = nullptr;
    deferred_ = false;
    buffer_.clear();
    recordEnds_.clear();
    counts_.clear();
    holding_ = nullptr;
    held_.reset();
}

void ResultsWriter::startOver() {
    buffer_.clear();
    recordEnds_.clear();
    counts_.clear();
    if (held_) held_->clear();
    // Only what came while nothing could hold it back reached the file.
    if (file_ && !deferred_ && written_ > 0) file_->truncateTo(0);
    written_ = 0;
}

ResultsWriter::Mark ResultsWriter::mark() const {
    return Mark(written_) + Mark(held_ ? held_->size() : 0) + buffer_.size();
}

ResultsWriter::Mark ResultsWriter::fileFound(std::string_view path) {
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
    // No record ends here: the head goes out with the entry's first find, so a file cut
    // back after a failed write never ends with a path whose finds were lost.
    return mark();
}

void ResultsWriter::termFound(std::string_view text, size_t term) {
    put("  Found: \"");
    put(text);
    put("\"\r\n");
    // Queued before endRecord(), so that a flush it sets off settles this count along with its
    // record.
    count({mark(), Count::Kind::Term, uint32_t(term)});
    endRecord();
}

void ResultsWriter::lineFound(int64_t lineNumber, std::string_view snippet, size_t term) {
    put(FormatLineRecord(lineNumber, snippet, separator_));
    put("\r\n");
    count({mark(), Count::Kind::Line, uint32_t(term)});
    endRecord();
}

void ResultsWriter::textHolds(uint32_t id, Mark entry) {
    count({entry, Count::Kind::Text, id});
}

void ResultsWriter::count(Count count) {
    if (!tally_) return;
    // An entry already in the file (its lines streamed out before the text was done).
    if (count.at <= Mark(written_)) {
        make(count);
    } else if (counts_.empty() || counts_.back().at <= count.at) {
        counts_.push_back(count);
    } else {
        // A text's count goes back to its entry, behind the records of its lines.
        const auto later = std::upper_bound(counts_.begin(), counts_.end(), count.at,
                                            [](Mark at, const Count& c) { return at < c.at; });
        counts_.insert(later, count);
    }
}

void ResultsWriter::make(const Count& count) {
    switch (count.kind) {
    case Count::Kind::Term: tally_->termFound(count.index); break;
    case Count::Kind::Line: tally_->lineFound(count.index); break;
    case Count::Kind::Text: tally_->textHolds(count.index); break;
    }
}

void ResultsWriter::settleCounts(bool writing) {
    // Taken from the front: the results held while the count ran are written in hundreds
    // of pieces, with hundreds of thousands of counts waiting for them. Without a file
    // (one that could not be opened) nothing is cut off: the counts describe the search.
    while (!counts_.empty() && (!writing || counts_.front().at <= Mark(written_))) {
        make(counts_.front());
        counts_.pop_front();
    }
    if (writing && writeFailed_) counts_.clear();
}

void ResultsWriter::put(std::string_view bytes) {
    buffer_.append(bytes);
}

void ResultsWriter::endRecord() {
    recordEnds_.push_back(buffer_.size());
    if (buffer_.size() >= kFlushAt) flush();
}

bool ResultsWriter::holding() {
    if (holding_ && !holding_()) holding_ = nullptr;
    return bool(holding_);
}

void ResultsWriter::flush() {
    if (holding()) {
        if (held_->hold(buffer_, recordEnds_)) {
            buffer_.clear();
            recordEnds_.clear();
            return;
        }
        // Nowhere to hold them but in the file: they go there from now on, and a search
        // that drops them cuts the file back (what a device or a FIFO was sent stays sent).
        holding_ = nullptr;
    }
    start();
    release();
    writeBuffer();
}

void ResultsWriter::release() {
    if (!held_ || held_->empty()) return;
    std::string rest = std::move(buffer_);
    std::vector<size_t> restEnds = std::move(recordEnds_);
    const bool readBack = held_->release([this](std::string&& piece, std::vector<size_t>&& recordEnds) {
        buffer_ = std::move(piece);
        recordEnds_ = std::move(recordEnds);
        writeBuffer();
        return !writeFailed_;
    });
    if (!readBack) {
        writeFailed_.store(true, std::memory_order_release);
        fail("cannot read back the results held for");
    }
    buffer_ = std::move(rest);
    recordEnds_ = std::move(restEnds);
}

void ResultsWriter::start() {
    if (!file_ || !deferred_) return;
    deferred_ = false;
    if (file_->fd() < 0) {
        errno = file_->error().errorNumber();
        fail("cannot create the results file");
    } else if (!file_->start()) {
        writeFailed_.store(true, std::memory_order_release);
        fail("cannot empty the results file");
    }
}

void ResultsWriter::writeBuffer() {
    const bool writing = file_ && file_->fd() >= 0;
    size_t done = 0;
    while (writing && !writeFailed_ && done < buffer_.size()) {
        const ssize_t n = write(file_->fd(), buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            writeFailed_.store(true, std::memory_order_release);
            fail("cannot write the results file");
            // What reached the file of the record it stopped in goes again: the file
            // ends with the last whole record.
            const auto whole = std::upper_bound(recordEnds_.begin(), recordEnds_.end(), done);
            done = whole == recordEnds_.begin() ? 0 : *(whole - 1);
            file_->truncateTo(off_t(written_ + int64_t(done)));
            break;
        }
        done += size_t(n);
    }
    written_ += int64_t(done);
    settleCounts(writing);
    buffer_.clear();
    recordEnds_.clear();
}

void ResultsWriter::fail(const std::string& what) {
    if (error_) return;
    // Saved before the strings below are built, which may change errno. file_ must be set here.
    const int number = errno;
    error_.emplace(what + (file_->path().empty() ? "" : " " + file_->path()) + ": " + std::strerror(number), number);
}

bool ResultsWriter::close() {
    holding_ = nullptr;
    flush();
    file_ = nullptr;
    return !error_;
}

} // namespace engine
