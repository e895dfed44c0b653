#pragma once
#include "FileIdentity.h"
#include "SkipReason.h"
#include "TermSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct hs_scratch;
struct hs_stream;

namespace engine {

// How much a scanner holds in memory at once, and what it never reads.
struct ScanLimits {
    size_t readBuffer = 1 << 20;
    // Longer lines are read back from the file piece by piece instead of held whole.
    size_t maxLineInMemory = 8 << 20;
    // Bytes of occurrences a file waiting for its turn may hold before it must wait to
    // write them itself.
    size_t recordBuffer = 1 << 20;
    // Matches of one buffer remembered term by term; past this, the lines of that
    // buffer are searched for every term.
    size_t matchesPerBuffer = 1 << 16;
    // The files a search writes (its results, its reports), found by whatever name:
    // files that hold none. Only known identities belong here.
    std::vector<FileIdentity> neverRead;
    // How the terms are compiled: long ones by a prefix, long lists in chunks.
    MatcherLimits matcher;
    // Whether the line scan also gathers the terms a file holds (FileScanner::heldTerms),
    // for counting the files of each term: a term under an earlier hit's snippet has
    // no record there.
    bool findHeld = true;
};

// How far the scan of a file is, for a progress display: `read` receives the bytes
// read so far after every buffer; for the line scan, `count` receives the file's line
// count before its first occurrence (files of 10,000 bytes or more), and `reached`
// the line reached after every buffer.
struct ScanProgress {
    std::function<void(uint64_t)> read;
    std::function<void(int64_t)> count;
    std::function<void(int64_t)> reached;
};

// Scans files for a TermSet. One per thread: it owns the thread's scratch space and
// read buffer, so nothing it allocates grows with the size of a file.
class FileScanner {
public:
    // Asked between buffers of a long file: true abandons the file at once.
    using AbortCheck = std::function<bool()>;
    // Receives each line record in file order; false stops the scan.
    using RecordSink = std::function<bool(int64_t lineNumber, size_t termIndex, std::string_view snippet)>;

    enum class Status { Done, Unreadable, Aborted };

    explicit FileScanner(const TermSet& terms, ScanLimits limits = {});
    ~FileScanner();
    FileScanner(const FileScanner&) = delete;
    FileScanner& operator=(const FileScanner&) = delete;

    // Which unique terms the file holds anywhere: their ids, ascending. A file that
    // cannot be opened or is not a regular file holds none.
    // Files are opened by name relative to the open folder `dirFd` (or AT_FDCWD).
    Status findTerms(int dirFd, const std::string& name, std::vector<uint32_t>& found, const AbortCheck& abort,
                     const ScanProgress& progress = {});

    // Every occurrence the line scan reports, with its line number (lines end at CR,
    // LF or CR LF).
    Status findLines(int dirFd, const std::string& name, const RecordSink& sink, const AbortCheck& abort,
                     const ScanProgress& progress = {});

    // The unique terms the file of the last findLines() holds, when ScanLimits::findHeld
    // asks for them: those its records name, and those that lie only under an earlier
    // hit's snippet and so have none.
    const std::vector<uint32_t>& heldTerms() const;

    // The size of the file last opened, as it was when opened; 0 when it could not be.
    uint64_t lastSize() const { return lastSize_; }
    // Why the file last scanned was not read whole, or was not read as what it is;
    // none when it was. The file our own results go to is no such loss.
    const std::optional<SkipReason>& lastSkip() const { return lastSkip_; }

private:
    struct OpenFile;
    struct BufferReader;
    struct LineScratch;
    Status presenceScan(OpenFile& file, ScanSpace space, std::vector<uint32_t>& found, bool& rescue,
                        const AbortCheck& abort, const ScanProgress& progress);
    // Reports the occurrences on one line with a hit: of the terms matched on it, or of
    // all when that is unknown. The line comes from the buffer when it lies there whole
    // (`inBuffer`), else back from the file. Forgets the line's terms after.
    bool recordLine(const OpenFile& file, ScanSpace space, uint64_t start, uint64_t end, int64_t number,
                    const uint8_t* inBuffer, const RecordSink& sink);
    // A stream of `db` at its start, with scratch space that fits it.
    hs_stream* freshStream(const hs_database* db);
    // A fresh stream for each of `dbs`, valid until the next call.
    const std::vector<hs_stream*>& freshStreams(const std::vector<const hs_database*>& dbs);

    const TermSet& terms_;
    ScanLimits limits_;
    hs_scratch* scratch_ = nullptr;
    std::vector<std::pair<const hs_database*, hs_stream*>> streams_;
    std::vector<hs_stream*> active_;
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> present_;
    std::string keyed_;
    std::vector<uint8_t> longLine_;
    std::unique_ptr<LineScratch> lineScratch_;
    uint64_t lastSize_ = 0;
    std::optional<SkipReason> lastSkip_;
};

} // namespace engine
