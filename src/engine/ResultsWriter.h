#pragma once
#include "SearchError.h"
#include "SearchSink.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HeldResults;
class OutputFile;
class TermTally;

// The sink that writes the results file: entries of a separator line " " and a path
// line, then a found line or line records, every line ending in CR LF. Buffered, and
// written only in whole records, an entry's head with its first find. The first failed
// write is remembered and ends all writing; the file is then cut back to its last whole
// record, so it never ends half-way through a line, nor with a path without its finds.
// While asked to, it holds what it would write (HeldResults) and leaves the file as it
// is, so that a search can drop its results without the file ever having had them.
// A file that could not be opened takes nothing, and says so in error(). What each
// term was found in is counted as its records are kept: never for a record a failed
// write cut off. Never throws.
//
// Threads: only the search's own thread reports (a scanner with a table of descriptors
// of its own could not reach the file); failed() may be asked on any thread meanwhile.
class ResultsWriter : public SearchSink {
public:
    explicit ResultsWriter(std::string groupSeparator);
    ~ResultsWriter() override;
    ResultsWriter(const ResultsWriter&) = delete;
    ResultsWriter& operator=(const ResultsWriter&) = delete;

    // Writes into `file`, which must outlive the writing: emptied now, or with
    // `onFirstWrite` only once something is written or the writer is closed, so that
    // abandon() can leave an old file untouched.
    void begin(OutputFile& file, bool onFirstWrite);
    // Holds the results back, after begin(), for as long as `holding` says (asked as
    // they would be written; once false, never asked again): up to `memoryBound` bytes
    // in memory, the rest in a temporary file. Where no temporary file can be had, they
    // go to the file as they come.
    void holdWhile(std::function<bool()> holding, size_t memoryBound);
    // Drops everything: nothing is emptied, nothing written.
    void abandon();
    // Drops what was found so far: the file is as when begin() was called, or empty
    // when something already reached it (devices and FIFOs keep what they were sent).
    void startOver();

    // Counts what the terms were found in into `tally` (which must outlive the writing;
    // null: nothing is counted).
    void countInto(TermTally* tally) { tally_ = tally; }

    Mark fileFound(std::string_view path) override;
    void termFound(std::string_view text, size_t term) override;
    void lineFound(int64_t lineNumber, std::string_view snippet, size_t term) override;
    void textHolds(uint32_t id, Mark entry) override;

    // Flushes, held results too; false when anything could not be written. The file
    // stays open.
    bool close();
    // A write failed: nothing more can be written, and a search should stop.
    bool failed() const override { return writeFailed_.load(std::memory_order_acquire); }
    // Why the results are not all in the file; none when they are.
    const std::optional<SearchError>& error() const { return error_; }

private:
    // A count that waits for its record to be kept: it is made once the file holds
    // everything up to `at` (a mark), and dropped when a failed write cut it off.
    struct Count {
        enum class Kind : uint8_t { Term, Line, Text };
        Mark at;
        Kind kind;
        uint32_t index; // a list line, or a unique id for Text
    };

    void put(std::string_view bytes);
    // Ends a record: the buffer may be written out only at such a point.
    void endRecord();
    Mark mark() const;
    void count(Count count);
    void make(const Count& count);
    void flush();
    // Whether what is to be written is held back now.
    bool holding();
    // Writes the held results, then the buffer.
    void release();
    // Empties the file when it is first written.
    void start();
    void writeBuffer();
    // Makes the counts of what the file now holds; drops those a failed write cut off.
    void settleCounts(bool writing);
    void fail(const std::string& what);

    std::string separator_;
    std::string buffer_;
    // Where each record in the buffer ends, to cut a partly written buffer back.
    std::vector<size_t> recordEnds_;
    OutputFile* file_ = nullptr;
    int64_t written_ = 0; // bytes of whole records in the file
    bool deferred_ = false;
    // Set by the reporting thread; failed() reads it on any thread, hence atomic.
    std::atomic<bool> writeFailed_{false};
    std::optional<SearchError> error_;
    TermTally* tally_ = nullptr;
    std::deque<Count> counts_;      // waiting for their records, in the order of `at`
    std::function<bool()> holding_; // none: written as it comes
    std::unique_ptr<HeldResults> held_;
};

// The line record as written: "  Line: 1,234", padded to the next 14-character print
// zone, then the snippet.
std::string FormatLineRecord(int64_t lineNumber, std::string_view snippet, std::string_view separator);

} // namespace engine
