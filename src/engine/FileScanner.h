#pragma once
#include "FileIdentity.h"
#include "ScanStreams.h"
#include "SkipReason.h"
#include "TermSet.h"
#include "engine/readers/ReadBudget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct hs_stream;

namespace engine {

class LineKeeper;
struct LineMatches;
class ScanInput;
class TermFinder;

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
    // The files a search writes or keeps (NeverReadFiles), found by whatever name:
    // files that hold none. Only known identities belong here.
    std::vector<FileIdentity> neverRead;
    // How the terms are compiled: long ones by a prefix, long lists in chunks.
    MatcherLimits matcher;
    // Whether the line scan also gathers the terms a file holds (FileScanner::heldTerms),
    // for counting the files of each term: a term under an earlier hit's snippet has
    // no record there.
    bool findHeld = true;
    // Scanning threads (ScanPool) work with tables of descriptors of their own where the
    // system allows: off, they share the process's, as they do where it does not.
    bool ownFileTables = true;
    // Read documents, compressed files and archives for their text, within `documents`.
    bool readDocuments = false;
    readers::ReadLimits documents;
};

// The unique terms one text inside a file holds (ascending), with its path in the file.
struct MemberTerms {
    std::string member;
    std::vector<uint32_t> found;
};

// A text inside a document that ended early ("" for the document itself), and why.
struct DocumentSkip {
    std::string member;
    SkipReason reason;
};

// Why the last file, which looked like a document, compressed file or archive, was not
// read whole as one: its plain bytes were searched instead (`readAsBytes`: none of its
// text came out), or every text but those in `skips` was. No reason: nothing went wrong.
struct DocumentTrouble {
    bool readAsBytes = false;
    std::string reason;              // the reader's own words for the first trouble
    std::vector<DocumentSkip> skips; // each trouble, for the skipped list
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
    // Receives each line record in file order, with the path of the text it is in
    // inside the file ("" for the file's own text); false stops the scan.
    using RecordSink =
        std::function<bool(const std::string& member, int64_t lineNumber, size_t termIndex, std::string_view snippet)>;

    enum class Status { Done, Unreadable, Aborted };

    // What scanning one file gave besides what it found.
    struct Report {
        Status status = Status::Done;
        // The file's size as it was when opened; 0 when it could not be.
        uint64_t size = 0;
        // Why it was not read whole, or was not read as what it is; none when it was.
        // The file our own results go to is no such loss.
        std::optional<SkipReason> skip;
        // What went wrong reading it as a document.
        DocumentTrouble trouble;
        // With findLines, when ScanLimits::findHeld asks for them: the unique terms each
        // text holds, those its records name and those that lie only under an earlier
        // hit's snippet and so have none. Texts that hold none are left out.
        std::vector<MemberTerms> held;
    };

    explicit FileScanner(const TermSet& terms, ScanLimits limits = {});
    ~FileScanner();
    FileScanner(const FileScanner&) = delete;
    FileScanner& operator=(const FileScanner&) = delete;

    // Which unique terms the file holds anywhere: their ids, ascending; read as a
    // document, its own text's in `found` and each text inside it that holds any in
    // `members`, in the order they are in the file. A file that cannot be opened or
    // is not a regular file holds none.
    // Files are opened by name relative to the open folder `dirFd` (or AT_FDCWD).
    // A file that starts with a byte order mark is searched as its UTF-8 text.
    Report findTerms(int dirFd, const std::string& name, std::vector<uint32_t>& found,
                     std::vector<MemberTerms>& members, const AbortCheck& abort, const ScanProgress& progress = {});

    // Every occurrence the line scan reports, with its line number (lines end at CR,
    // LF or CR LF).
    Report findLines(int dirFd, const std::string& name, const RecordSink& sink, const AbortCheck& abort,
                     const ScanProgress& progress = {});

private:
    struct OpenFile;
    class OnLines;
    // Scans one text of a file; `prefilled` of its first bytes are in the read buffer.
    using TextScan = std::function<Status(ScanInput& input, const std::string& member, size_t prefilled)>;
    using LineSink = std::function<bool(int64_t lineNumber, size_t termIndex, std::string_view snippet)>;
    // Opens the file and hands `scan` each of its texts: the file's own (its bytes, or
    // what its byte order mark says they are), or those of the document it is.
    // `readSize`: what one read of the file's own bytes fills at most.
    Status scanTexts(int dirFd, const std::string& name, size_t readSize, const AbortCheck& abort,
                     const TextScan& scan);
    // The report of the file just scanned, its status `status`.
    Report finish(Status status);
    Status scanDocument(const OpenFile& file, const AbortCheck& abort, const TextScan& scan, bool& readAsBytes);
    Status scanOwnText(const OpenFile& file, size_t head, const TextScan& scan);
    // Scans a file's own bytes, noting a read that failed part-way.
    Status scanFileBytes(ScanInput& input, size_t prefilled, const TextScan& scan);
    // A long line of `member` kept on disk that the search's disk budget cut short is
    // listed, since the rest of it went unread.
    void noteKeptLineCut(const std::string& member);
    // Runs the line databases over one buffer's text: the hits and matches go to the
    // line scratch. True when the buffer had more matches than it remembers.
    // `atEnd`: the text is the last of its file.
    bool matchBuffer(const std::vector<hs_stream*>& streams, const uint8_t* text, size_t textSize, uint64_t streamBase,
                     bool atEnd);
    // `gatherHeld`: gather the terms each line holds, with a record or without, in the
    // line scratch's held terms. No sink: only gather them (`gatherHeld` must be set).
    Status lineScan(ScanInput& input, size_t prefilled, const LineSink* sink, bool gatherHeld, const AbortCheck& abort,
                    const ScanProgress& progress);
    // Reports the occurrences on one line with a hit: of the terms matched on it, or of
    // all when that is unknown. The line comes from the buffer when it lies there whole
    // (`inBuffer`), else back from the file, or from the kept line of a text read once.
    // Forgets the line's terms after.
    bool recordLine(const ScanInput& input, ScanSpace space, uint64_t start, uint64_t end, int64_t number,
                    const uint8_t* inBuffer, const LineSink* sink, bool gatherHeld);
    // A line as the pattern matcher reads it: in memory, and of a line too long to hold
    // there, its first ScanLimits::maxLineInMemory bytes.
    template <typename Text>
    std::string_view patternLine(const Text& text) {
        if constexpr (requires { text.data(); }) {
            return {reinterpret_cast<const char*>(text.data()), size_t(text.size())};
        } else {
            patternLine_.resize(size_t(std::min<uint64_t>(text.size(), limits_.maxLineInMemory)));
            for (size_t i = 0; i < patternLine_.size(); ++i) patternLine_[i] = char(text.byte(i));
            return patternLine_;
        }
    }
    const TermSet& terms_;
    ScanLimits limits_;
    ScanStreams streams_;
    std::vector<uint8_t> buffer_;
    std::string keyed_; // the text a scan converts: keyed or folded
    std::vector<uint8_t> longLine_;
    std::unique_ptr<LineMatches> lineScratch_;
    std::unique_ptr<LineKeeper> keptLine_;
    std::unique_ptr<PatternSet::Scanner> patterns_; // when the terms are patterns
    std::vector<uint8_t> lineFeeds_;                // a buffer as the pattern matcher scans it
    std::string patternLine_;
    Report report_; // of the file being scanned
    // Decides what each text holds for findTerms; chosen by the terms' rule.
    std::unique_ptr<TermFinder> finder_;
};

} // namespace engine
