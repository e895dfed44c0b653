#pragma once
#include "FileScanner.h"
#include "FolderHandle.h"
#include "SearchError.h"
#include "platform/SharedFileTable.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class ProgressCounters;

// One occurrence found by the line scan.
struct LineRecord {
    std::string member; // the text inside the file it is in: "" for the file's own
    int64_t lineNumber;
    size_t termIndex;
    std::string snippet;
};

// What scanning one file gave.
struct FileResult {
    std::vector<uint32_t> found;      // without found text: the unique terms it holds, ascending
    std::vector<MemberTerms> members; // the same for each text inside a document that holds any
    std::vector<LineRecord> records;  // with found text: the occurrences, in file order
    std::vector<MemberTerms> held;    // with found text: the unique terms each text holds, when asked for
    size_t bufferedBytes = 0;         // what `records` holds while the file waits for its turn
    uint64_t size = 0;                // the file's size when it was opened
    int64_t lineCount = 0;            // lines counted for the progress display; 0 when not counted
    bool aborted = false;
    std::optional<SkipReason> skipped;       // why it was not read whole, or not as what it is
    std::vector<DocumentSkip> documentSkips; // the texts inside a document that ended early
    std::optional<SearchError> error;        // why the scan failed; the search cannot go on
};

// Scans files on N threads while their results are consumed in the order they were
// submitted, so the results file is byte for byte what one thread would write.
// Memory stays bounded however many files are queued: a file whose occurrences outgrow
// a small buffer, or finds the buffers of all waiting files full together, waits until
// it is next in line and then hands them to `stream` one by one as they are found.
class ScanPool {
public:
    // Receives the occurrences of the file next in line once its buffer is full;
    // false stops that file. Called on the consuming thread, inside next(), with what
    // that file's scanner hands over: a scanner's table of descriptors may not be the
    // one where the results go.
    using Stream = std::function<bool(size_t seq, LineRecord&& record)>;

    // `lineProgress`: count the lines of long files with occurrences, for the display.
    // How far the file next in line has been read, and its line progress, go to
    // `progress` as its scanner gets on, also when it was begun before its turn.
    ScanPool(const TermSet& terms, ScanLimits limits, bool showFoundText, bool lineProgress, unsigned threads,
             ProgressCounters& progress, Stream stream);
    ~ScanPool();

    // Queues files of an open folder; each one's sequence number is the count of files
    // submitted before it. Returns the first one's. The scanners may see them only once
    // more are queued, or next() waits. Called on the consuming thread, as is stop().
    size_t submit(const std::shared_ptr<const FolderHandle>& folder, std::vector<std::string> names);

    // The result of the next file in line. When it is not ready, waits until a few files
    // in a row are, or one tick of a few tens of milliseconds has passed once it is,
    // calling `idle` at every tick meanwhile (where a cancel can be asked): waking once
    // per batch instead of once per file keeps the consumer from competing with the
    // scanners. Returns null once `idle` returned false.
    // Called on the consuming thread only, as is nextReady().
    std::unique_ptr<FileResult> next(const std::function<bool()>& idle);

    // Whether next() would return at once.
    bool nextReady() const;

    // Abandons every queued and running file.
    void stop();

private:
    struct Job;
    // The files one scanner took at one time, in order; those scanned are handed in
    // (marked done for the consumer) together, under one lock.
    struct Claim {
        std::vector<Job*> jobs;
        size_t scanned = 0;
        size_t handedIn = 0;
    };
    void work(FileScanner& scanner);
    // `dirFd`: the job's folder as this scanner's table holds it.
    void scan(FileScanner& scanner, Job& job, int dirFd, Claim& claim);
    // Marks the scanned files of the claim done (called under the lock).
    void handIn(Claim& claim);
    // Hands in at once when the consumer waits for a file the claim has scanned.
    void handInIfAwaited(Claim& claim);
    // Moves every result done in a row at the front into taken_, waiting as next() does;
    // false when there is none to take.
    bool takeReady(const std::function<bool()>& idle);
    // Hands the staged jobs to the scanners.
    void publish();
    // Streams the occurrences a scanner handed over, if any (called under `lock`, which it
    // lets go meanwhile); false when there were none.
    bool passHanded(std::unique_lock<std::mutex>& lock);
    // Hands the file next in line's occurrences in `batch` to the consumer and waits until
    // it took them; false when the file is to stop. Leaves `batch` empty.
    bool handOver(size_t seq, std::vector<LineRecord>& batch);
    // Marks a job done; tells whether the consumer waits for what is now ready.
    bool finish(Job& job);
    // Whether a waiting consumer has enough to go on with (called under the lock).
    bool consumerReady() const;

    // Set at construction, read by every thread.
    const TermSet& terms_;
    ScanLimits limits_;
    bool showFoundText_;
    bool lineProgress_;
    unsigned threadCount_;
    ProgressCounters& progress_; // its own atomics and lock
    Stream stream_;
    // Where the scanners reach the folders from, when they have tables of their own.
    std::optional<platform::SharedFileTable> sharedTable_;

    // Guards everything below up to head_, and each Job's `done` and `result` hand-over:
    // a scanner fills a job's result before it marks it done under this lock, and the
    // consumer takes it only after seeing it done under this lock.
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable resultReady_;
    std::condition_variable headChanged_;
    std::deque<std::unique_ptr<Job>> jobs_; // every job not yet consumed, in order
    size_t nextToStart_ = 0;                // index into jobs_ of the first unstarted job
    size_t consumed_ = 0;                   // sequence number of the next job in line
    // Jobs at the front of jobs_ that are done, in a row. Changed under the lock;
    // atomic so that nextReady() can look without it: the consumer asks after every
    // folder, and meeting the scanners at the lock that often held the walk up.
    std::atomic<size_t> doneAhead_{0};
    size_t wanted_ = 0;    // how many of them the waiting consumer waits for
    size_t blocked_ = 0;   // scanners waiting for their file's turn to write
    size_t idle_ = 0;      // scanners waiting for files
    bool waiting_ = false; // the consumer waits in next() for that job
    // Occurrences the file next in line streams, handed to the consumer one batch at a
    // time, and whether `stream_` said to stop that file.
    std::vector<LineRecord> handed_;
    size_t handedSeq_ = 0;
    bool handedRefused_ = false;
    std::condition_variable handedTaken_;
    bool shutdown_ = false;
    // The job next in line: only its scanner reports progress, so the display follows
    // the file the results are waiting for. Atomic: scanners read it without the lock.
    std::atomic<size_t> head_{0};
    // Shows the progress the job next in line has made so far (called under the lock).
    void showHeadProgress(const Job& job);

    // Jobs submitted and not yet published, and the count of all submitted: only the
    // consuming thread touches them.
    std::vector<std::unique_ptr<Job>> staged_;
    std::chrono::steady_clock::time_point stagedSince_;
    size_t submitted_ = 0;
    // Results taken off the queue and not yet returned by next(), with their sequence
    // numbers; only the consuming thread touches them.
    std::deque<std::pair<size_t, std::unique_ptr<FileResult>>> taken_;
    // Atomic: raised by the consumer, read by scanners between buffers.
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> bufferedBytes_{0}; // held by the records of every waiting file
    std::vector<std::thread> threads_;     // the constructor's and destructor's only
};

} // namespace engine
