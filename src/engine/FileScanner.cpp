#include "FileScanner.h"

#include "BufferReader.h"
#include "LineCursor.h"
#include "LineEnds.h"
#include "LineKeeper.h"
#include "LineMatches.h"
#include "LineOccurrences.h"
#include "LineScan.h"
#include "LineText.h"
#include "PresenceFinder.h"
#include "ScanInput.h"
#include "SearchError.h"
#include "WholeWordFinder.h"
#include "engine/readers/BomText.h"
#include "engine/readers/DocumentReader.h"
#include "engine/readers/FileSource.h"
#include "engine/readers/Sniff.h"

#include <hs/hs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Below this size a file cannot have more than 10,000 lines, so it never shows line progress.
constexpr uint64_t kLineProgressMinSize = 10000;
// What one read fills when only the terms a file holds are looked for: small enough
// that the matcher reads what was just copied while the core's cache still holds it
// (with 1 MiB a tree of small files took a tenth more processor time). Found text
// reads the whole buffer at once: its long lines would be cut more often.
constexpr size_t kPresenceRead = size_t(128) << 10;

// Collects, per scanned buffer, the last byte of the first match on each line.
struct LinesContext {
    const uint8_t* text;
    size_t size;
    uint64_t base;       // stream offset of text[0]
    uint64_t* skipUntil; // stream offset of the next line end after the last hit of this database
    std::vector<size_t>* hits;
    // Every match (last byte, term id), so that a line is searched only for the terms
    // it holds; past `maxMatches` in one buffer its lines are searched for all terms.
    std::vector<std::pair<size_t, unsigned>>* matches;
    size_t maxMatches;
    bool overflow;
};

int OnLineMatch(unsigned id, unsigned long long, unsigned long long to, unsigned, void* ctx) {
    auto* c = static_cast<LinesContext*>(ctx);
    // A pattern's `$` is known only at the line end after it, which may start the next
    // buffer: its match then counts at that line end, on the line it ends. And a match
    // may take in the line feed put after the text's end.
    const size_t last = std::min(size_t(std::max<uint64_t>(to, c->base + 1) - 1 - c->base), c->size - 1);
    if (!c->overflow) {
        if (c->matches->size() < c->maxMatches)
            c->matches->emplace_back(last, id);
        else
            c->overflow = true;
    }
    // Such a late match at the buffer's start is a hit of this buffer, even when its line
    // had one in the buffer before: its term must be collected here. It lies on the line
    // end it counts at, so the line it ends is the one whose matches need no more hits,
    // not the next.
    if (c->base + last + 1 <= *c->skipUntil) return 0;
    c->hits->push_back(last);
    const size_t q = last + FindLineEnd(c->text + last, c->size - last);
    *c->skipUntil = c->base + q;
    return 0;
}

} // namespace

namespace {

SkipReason DocumentSkipReason(readers::Cause cause) {
    using readers::Cause;
    switch (cause) {
    case Cause::Encrypted: return SkipReason::Encrypted;
    case Cause::OverSizeBudget: return SkipReason::OverSizeBudget;
    case Cause::OverDiskBudget: return SkipReason::OverDiskBudget;
    case Cause::NestedTooDeep: return SkipReason::NestedTooDeep;
    case Cause::RefusedXml: return SkipReason::RefusedXml;
    case Cause::ReaderError: return SkipReason::ReadError;
    case Cause::Damaged:
    case Cause::Cancelled: break;
    }
    return SkipReason::Damaged;
}

} // namespace

struct FileScanner::OpenFile {
    int fd = -1;
    uint64_t limit = 0;
    std::optional<SkipReason>* skip = nullptr; // where what kept the file from being read goes
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
    bool open(int dirFd, const std::string& name, const std::vector<FileIdentity>& neverRead) {
        skip->reset();
        // Non-blocking, so that a FIFO or device swapped in after the listing cannot
        // hang the search; only what is a regular file once opened is read, and never
        // beyond its size at that moment, so a growing file ends too.
        fd = openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            *skip = FileSkipReason(errno);
            return false;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0) {
            *skip = SkipReason::ReadError;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            *skip = SkipReason::ChangedType;
            return false;
        }
        if (std::ranges::find(neverRead, FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)}) != neverRead.end())
            return false;
        limit = uint64_t(st.st_size);
        return true;
    }
    size_t read(uint8_t* out, size_t max, uint64_t offset) const {
        if (offset >= limit) return 0;
        const size_t want = size_t(std::min<uint64_t>(max, limit - offset));
        size_t done = 0;
        while (done < want) {
            const ssize_t n = pread(fd, out + done, want - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // The rest of the file is lost; what was read before still counts.
            if (n < 0) *skip = SkipReason::ReadError;
            if (n <= 0) break;
            done += size_t(n);
        }
        return done;
    }
};

// The line scan with the rule deciding each occurrence: the terms a text holds are those
// its lines hold.
class FileScanner::OnLines final : public TermFinder {
public:
    explicit OnLines(FileScanner& scanner) : scanner_(scanner) {}

    Status holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found, const AbortCheck& abort,
                 const ScanProgress& progress) override {
        HeldTerms& held = scanner_.lineScratch_->held;
        const Status status = scanner_.lineScan(input, prefilled, nullptr, true, abort, progress);
        found = held.ids();
        held.clear();
        std::sort(found.begin(), found.end());
        return status;
    }

private:
    FileScanner& scanner_;
};

FileScanner::FileScanner(const TermSet& terms, ScanLimits limits)
    : terms_(terms),
      limits_(limits),
      buffer_(std::max<size_t>(limits.readBuffer, 16)),
      lineScratch_(std::make_unique<LineMatches>()),
      keptLine_(std::make_unique<LineKeeper>(limits.maxLineInMemory, limits.documents.disk)) {
    lineScratch_->linePresent.assign(terms_.uniqueCount(), 0);
    lineScratch_->held.reset(terms_.uniqueCount());
    if (terms_.patternSet()) patterns_ = std::make_unique<PatternSet::Scanner>(*terms_.patternSet());
    if (!terms_.rule().decidesOnLines())
        finder_ = std::make_unique<PresenceFinder>(terms_, streams_, buffer_, kPresenceRead, keyed_);
    else if (WholeWordFinder::Serves(terms_))
        finder_ = std::make_unique<WholeWordFinder>(terms_, streams_, buffer_, kPresenceRead, keyed_);
    else
        finder_ = std::make_unique<OnLines>(*this);
}

FileScanner::~FileScanner() = default;

FileScanner::Status FileScanner::scanTexts(int dirFd, const std::string& name, size_t readSize, const AbortCheck& abort,
                                           const TextScan& scan) {
    // First of all: a file that is not read holds none of what the one before held.
    lineScratch_->held.clear();
    report_ = {};
    OpenFile file{.skip = &report_.skip};
    if (!file.open(dirFd, name, limits_.neverRead)) return Status::Unreadable;
    report_.size = file.limit;
    // The first buffer, read once: it says what the file is and is the first the scan takes.
    const size_t head = file.read(buffer_.data(), std::min(readSize, buffer_.size()), 0);
    if (limits_.readDocuments && readers::SniffFormat(buffer_.data(), head) != readers::Format::Text) {
        bool readAsBytes = false;
        const Status status = scanDocument(file, abort, scan, readAsBytes);
        if (!readAsBytes) return status;
        // An empty text of the document may have been scanned through the buffer.
        return scanOwnText(file, file.read(buffer_.data(), std::min(readSize, buffer_.size()), 0), scan);
    }
    return scanOwnText(file, head, scan);
}

FileScanner::Status FileScanner::scanDocument(const OpenFile& file, const AbortCheck& abort, const TextScan& scan,
                                              bool& readAsBytes) {
    using Reader = readers::DocumentReader;
    Status status = Status::Done;
    const Reader reader(limits_.documents, abort);
    const Reader::Result result = reader.read(file.fd, [&](const std::string& member, readers::TextSource& text) {
        ScanInput input(text, file.fd, file.limit);
        status = scan(input, member, 0);
        return status == Status::Done;
    });
    if (status != Status::Done) return status;
    if (result.status == Reader::Status::Cancelled) return Status::Aborted;
    if (result.status == Reader::Status::NotDocument) {
        readAsBytes = true;
        return Status::Done;
    }
    // Texts searched stay found; a file none came out of is searched as it was before
    // documents were read at all.
    readAsBytes = result.textBytes == 0;
    report_.trouble.readAsBytes = readAsBytes;
    report_.trouble.reason = result.reason;
    for (const readers::Trouble& t : result.troubles)
        report_.trouble.skips.push_back({t.label, DocumentSkipReason(t.cause)});
    if (readAsBytes && report_.trouble.skips.empty()) report_.trouble.skips.push_back({"", SkipReason::BytesOnly});
    return Status::Done;
}

FileScanner::Status FileScanner::scanOwnText(const OpenFile& file, size_t head, const TextScan& scan) {
    const uint8_t* b = buffer_.data();
    if (head >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        std::memmove(buffer_.data(), buffer_.data() + 3, head - 3);
        ScanInput input(file.fd, file.limit, 3);
        return scanFileBytes(input, head - 3, scan);
    }
    if (head >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
        // A document reader may have read on from where the file was.
        if (::lseek(file.fd, 0, SEEK_SET) != 0) return Status::Unreadable;
        readers::FileSource raw(file.fd, file.limit);
        readers::BomText text(raw);
        ScanInput input(text, file.fd, file.limit);
        return scan(input, "", 0);
    }
    ScanInput input(file.fd, file.limit, 0);
    return scanFileBytes(input, head, scan);
}

FileScanner::Status FileScanner::scanFileBytes(ScanInput& input, size_t prefilled, const TextScan& scan) {
    const Status status = scan(input, "", prefilled);
    if (input.readFailed()) report_.skip = SkipReason::ReadError;
    return status;
}

FileScanner::Report FileScanner::finish(Status status) {
    report_.status = status;
    return std::exchange(report_, {});
}

FileScanner::Report FileScanner::findTerms(int dirFd, const std::string& name, std::vector<uint32_t>& found,
                                           std::vector<MemberTerms>& members, const AbortCheck& abort,
                                           const ScanProgress& progress) {
    found.clear();
    members.clear();
    return finish(scanTexts(dirFd, name, kPresenceRead, abort,
                            [&](ScanInput& input, const std::string& member, size_t prefilled) {
                                std::vector<uint32_t> ids;
                                std::vector<uint32_t>& holds = member.empty() ? found : ids;
                                const Status status = finder_->holds(input, prefilled, holds, abort, progress);
                                // Only a line scan keeps a line too long for memory.
                                noteKeptLineCut(member);
                                if (!ids.empty()) members.push_back({member, std::move(ids)});
                                return status;
                            }));
}

bool FileScanner::recordLine(const ScanInput& input, ScanSpace space, uint64_t start, uint64_t end, int64_t number,
                             const uint8_t* inBuffer, const LineSink* sink, bool gatherHeld) {
    LineMatches& scratch = *lineScratch_;
    HeldTerms* held = gatherHeld ? &scratch.held : nullptr;
    scratch.lineTerms.clear();
    for (uint32_t id : scratch.lineIds) {
        // Without records, a term known to be held needs no look.
        if (!sink && held->has(id)) continue;
        const auto& ts = terms_.termsOfUnique(id);
        scratch.lineTerms.insert(scratch.lineTerms.end(), ts.begin(), ts.end());
    }
    std::sort(scratch.lineTerms.begin(), scratch.lineTerms.end());
    const std::vector<uint32_t>* present = scratch.lineAll ? nullptr : &scratch.lineTerms;
    const auto scan = [&](const auto& text, const LineOccurrences* known) {
        // A line the whole text's scan named its patterns for is asked about those only.
        if (patterns_ && scratch.lineAll) patterns_->find(patternLine(text));
        if (patterns_ && !scratch.lineAll) patterns_->onLine(patternLine(text));
        if (!sink) {
            GatherHeld(text, terms_, present, known, *held, patterns_.get());
            return true;
        }
        auto emit = [&](size_t t, std::string_view snippet) { return (*sink)(number, t, snippet); };
        return ScanLine(text, terms_, emit, present, known, held, patterns_.get());
    };
    const uint64_t length = end - start;
    bool goOn = true;
    if (present && present->empty()) {
        // Nothing left to look for on this line.
    } else if (inBuffer) {
        // In the raw space the matcher's offsets are the line's own: its matches say
        // where every term it holds occurs.
        const bool useKnown = space == ScanSpace::Raw && !scratch.lineAll;
        if (useKnown) scratch.lineKnown.sort();
        goOn = scan(SpanText(inBuffer, size_t(length)), useKnown ? &scratch.lineKnown : nullptr);
    } else if (!input.seekable()) {
        goOn = keptLine_->scan([&](const auto& text) { return scan(text, nullptr); });
    } else if (length <= limits_.maxLineInMemory) {
        longLine_.resize(size_t(length));
        longLine_.resize(input.readAt(longLine_.data(), size_t(length), start));
        goOn = scan(SpanText(longLine_.data(), longLine_.size()), nullptr);
    } else {
        goOn = scan(FileRangeText(input.fd(), input.fileOffset(start), length), nullptr);
    }
    for (uint32_t id : scratch.lineIds) scratch.linePresent[id] = 0;
    scratch.lineIds.clear();
    scratch.lineKnown.clear();
    scratch.lineAll = false;
    return goOn;
}

void FileScanner::noteKeptLineCut(const std::string& member) {
    if (keptLine_->takeCut()) report_.trouble.skips.push_back({member, SkipReason::OverDiskBudget});
}

FileScanner::Report FileScanner::findLines(int dirFd, const std::string& name, const RecordSink& sink,
                                           const AbortCheck& abort, const ScanProgress& progress) {
    return finish(scanTexts(
        dirFd, name, buffer_.size(), abort, [&](ScanInput& input, const std::string& member, size_t prefilled) {
            const LineSink toSink = [&](int64_t number, size_t t, std::string_view snippet) {
                return sink(member, number, t, snippet);
            };
            const Status status = lineScan(input, prefilled, &toSink, limits_.findHeld, abort, progress);
            noteKeptLineCut(member);
            HeldTerms& held = lineScratch_->held;
            if (!held.ids().empty()) report_.held.push_back({member, held.ids()});
            held.clear();
            return status;
        }));
}

bool FileScanner::matchBuffer(const std::vector<hs_stream_t*>& streams, const uint8_t* text, size_t textSize,
                              uint64_t streamBase, bool atEnd) {
    LineMatches& scratch = *lineScratch_;
    scratch.hits.clear();
    scratch.matches.clear();
    // The matcher's `^` and `$` know only line feeds: a buffer that holds a CR is scanned
    // as a copy with each CR made one (most hold none, and copying showed in profiles),
    // and the text's end is followed by one, so that a pattern anchored at a line's end
    // is found on the last line.
    if (patterns_ && textSize > 0 && std::memchr(text, '\r', textSize)) {
        lineFeeds_.assign(text, text + textSize);
        std::replace(lineFeeds_.begin(), lineFeeds_.end(), uint8_t('\r'), uint8_t('\n'));
        text = lineFeeds_.data();
    }
    const bool lineFeedAfter = patterns_ && atEnd;
    LinesContext ctx{text, textSize, streamBase, nullptr, &scratch.hits, &scratch.matches, limits_.matchesPerBuffer,
                     false};
    if (textSize > 0) {
        const auto scan = [&](hs_stream_t* stream, const void* bytes, size_t size) {
            const hs_error_t rc = hs_scan_stream(stream, static_cast<const char*>(bytes), unsigned(size), 0,
                                                 streams_.scratch(), OnLineMatch, &ctx);
            if (rc != HS_SUCCESS) throw SearchError("scan failed: " + std::to_string(rc));
        };
        for (size_t d = 0; d < streams.size(); ++d) {
            ctx.skipUntil = &scratch.skipUntil[d];
            scan(streams[d], text, textSize);
            if (lineFeedAfter) scan(streams[d], "\n", 1);
        }
    }
    // Each database reports in order; together they need sorting.
    if (streams.size() > 1) std::sort(scratch.hits.begin(), scratch.hits.end());
    return ctx.overflow;
}

FileScanner::Status FileScanner::lineScan(ScanInput& input, size_t prefilled, const LineSink* sink, bool gatherHeld,
                                          const AbortCheck& abort, const ScanProgress& progress) {
    const ScanSpace space = terms_.preferredSpace();
    const std::vector<const hs_database_t*>* dbs = terms_.linesDatabases(space, abort);
    if (!dbs) return Status::Aborted;
    const std::vector<hs_stream_t*>& streams = streams_.fresh(*dbs);

    // Kept from file to file: most files are small, and allocating these anew for each
    // one showed in profiles.
    LineMatches& scratch = *lineScratch_;
    const std::vector<uint64_t>& hitLines = scratch.hitLines;
    scratch.skipUntil.assign(streams.size(), 0);
    for (uint32_t id : scratch.lineIds) scratch.linePresent[id] = 0; // a line an aborted scan left behind
    scratch.lineIds.clear();
    scratch.lineKnown.clear();
    scratch.lineAll = false;
    BufferReader reader(input, prefilled, buffer_, buffer_.size(), keyed_, terms_, space);
    keptLine_->restart();
    uint64_t streamBase = 0; // stream offset of the scanned text's first byte
    LineCursor line;         // in the input's text
    bool scanPrevCR = false; // in the scanned text (the same line ends, other offsets)
    bool counted = false;

    auto processLine = [&](uint64_t end, const uint8_t* bytes, uint64_t base) -> bool {
        if (progress.count && !counted) {
            counted = true;
            // A text read once has no line count ahead of its scan. What the buffer holds
            // from the start is not read twice: most files are in it whole.
            if (input.seekable() && input.size() >= kLineProgressMinSize) {
                const auto lines = input.lineCount(bytes, base == 0 ? reader.size : 0, abort);
                if (!lines) return false;
                progress.count(*lines);
            }
        }
        const uint8_t* inBuffer = line.inBuffer(bytes, base);
        if (!inBuffer && !input.seekable()) keptLine_->append(bytes, size_t(end - base));
        return recordLine(input, space, line.start, end, int64_t(line.index + 1), inBuffer, sink, gatherHeld);
    };

    for (;;) {
        reader.next();
        const uint64_t base = reader.base;
        const size_t region = reader.region;
        const uint8_t* text = reader.text;
        const size_t textSize = reader.textSize;

        scratch.bufferAll = matchBuffer(streams, text, textSize, streamBase, reader.finished());
        streamBase += textSize;
        scratch.mapToLines(text, textSize, line.index, scanPrevCR);

        // Walk the file's lines up to the last one with a hit; count the rest.
        const uint8_t* bytes = reader.bytes();
        size_t i = 0;
        auto nextHit = hitLines.begin();
        for (;;) {
            if (nextHit == hitLines.end() && !line.hit) {
                // Nothing left to report in the file: its remaining lines need no count.
                if (!reader.finished()) line.countRest(bytes, i, region, base);
                break;
            }
            if (space == ScanSpace::Raw && !line.hit && nextHit != hitLines.end() && *nextHit > line.index) {
                // The lines before the next hit line were counted already: jump to it.
                i = line.jumpTo(bytes, i, scratch.hitLineMatch[size_t(nextHit - hitLines.begin())], *nextHit, base);
            }
            const size_t j = line.endOf(bytes, i, region, base);
            const bool hitHere = nextHit != hitLines.end() && *nextHit == line.index;
            if (hitHere) scratch.collectTerms(terms_, space, line.index, line.start, base);
            if (j == region) {
                line.hit = line.hit || hitHere;
                break;
            }
            if (line.hit || hitHere) {
                if (!processLine(base + j, bytes, base)) return Status::Aborted;
                line.hit = false;
                if (hitHere) ++nextHit;
            }
            i = line.next(bytes, j, base);
        }

        if (reader.finished()) {
            const uint64_t end = base + region;
            if (line.hit && line.start < end) {
                if (!processLine(end, bytes, base)) return Status::Aborted;
            }
            break;
        }
        if (!input.seekable()) line.keepTail(*keptLine_, bytes, region, base);
        if (progress.reached) progress.reached(int64_t(line.index + 1));
        if (progress.read) progress.read(input.fileBytesRead());
        if (abort && abort()) return Status::Aborted;
    }
    return Status::Done;
}

} // namespace engine
