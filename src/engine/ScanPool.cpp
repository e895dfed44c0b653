#include "ScanPool.h"

#include "ProgressCounters.h"
#include "platform/OwnFileTable.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// How many files in a row must be ready before a waiting consumer is woken.
constexpr size_t kBatch = 64;
// How often a waiting consumer calls its idle check, where a cancel can be asked.
constexpr auto kTick = std::chrono::milliseconds(20);
// The occurrences all files waiting for their turn may hold together, in record buffers.
constexpr size_t kFilesBuffered = 64;
// Files a scanner takes at one time at most. Taking and handing in files one by one,
// the scanners met at the pool's lock for every file: on a tree of small files they
// slept there more than they scanned.
constexpr size_t kClaimMost = 64;
// Files submitted before the scanners see them. Handed over folder by folder, a tree of
// small folders had the walk meet the scanners at the lock, and wake them, for every
// few files: it spent more time there than listing.
constexpr size_t kStagedMost = 256;
// And no longer than this (or than the walk takes to list the next folder), so that
// the big files of a tree of few files are not held back while the walk goes on.
constexpr auto kStagedLongest = std::chrono::milliseconds(2);
// Files a scanner takes at least, when that many wait: scanning a small file costs
// about what a turn at the lock does.
constexpr size_t kClaimLeast = 8;

} // namespace

struct ScanPool::Job {
    size_t seq;
    std::shared_ptr<const FolderHandle> folder;
    std::string name;
    bool done = false;
    std::unique_ptr<FileResult> result = std::make_unique<FileResult>();
    // How far its scanner has got, kept while the job is not next in line.
    std::atomic<int64_t> bytesRead{0};
    std::atomic<int64_t> lineCount{0};
    std::atomic<int64_t> lineNumber{0};
};

ScanPool::ScanPool(const TermSet& terms, ScanLimits limits, bool showFoundText, bool lineProgress, unsigned threads,
                   ProgressCounters& progress, Stream stream)
    : terms_(terms),
      limits_(limits),
      showFoundText_(showFoundText),
      lineProgress_(lineProgress),
      threadCount_(std::max(1u, threads)),
      progress_(progress),
      stream_(std::move(stream)) {
    if (limits_.ownFileTables) sharedTable_.emplace();
    for (unsigned i = 0; i < threadCount_; ++i) {
        auto scanner = std::make_shared<FileScanner>(terms_, limits_);
        threads_.emplace_back([this, scanner] { work(*scanner); });
    }
}

ScanPool::~ScanPool() {
    stop();
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : threads_) t.join();
}

size_t ScanPool::submit(const std::shared_ptr<const FolderHandle>& folder, std::vector<std::string> names) {
    const size_t first = submitted_;
    const auto now = std::chrono::steady_clock::now();
    if (staged_.empty()) stagedSince_ = now;
    for (std::string& name : names) {
        auto job = std::make_unique<Job>();
        job->seq = submitted_++;
        job->folder = folder;
        job->name = std::move(name);
        staged_.push_back(std::move(job));
    }
    if (staged_.size() >= kStagedMost || now - stagedSince_ >= kStagedLongest) publish();
    return first;
}

void ScanPool::publish() {
    if (staged_.empty()) return;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        for (std::unique_ptr<Job>& job : staged_) jobs_.push_back(std::move(job));
        wake = idle_ > 0;
    }
    staged_.clear();
    // One scanner is woken here, and each one woken wakes the next while files are left:
    // waking them all at once cost this thread, which also walks the tree, more time
    // than it spent listing.
    if (wake) workAvailable_.notify_one();
}

std::unique_ptr<FileResult> ScanPool::next(const std::function<bool()>& idle) {
    if (taken_.empty() && !takeReady(idle)) return nullptr;
    std::unique_ptr<FileResult> result = std::move(taken_.front().second);
    taken_.pop_front();
    return result;
}

bool ScanPool::takeReady(const std::function<bool()>& idle) {
    publish();
    std::unique_lock lock(mutex_);
    if (jobs_.empty()) return false;
    if (doneAhead_ == 0) {
        head_ = jobs_.front()->seq;
        showHeadProgress(*jobs_.front());
        // While this thread waits for the file next in line, that file may write its own
        // occurrences: nothing else writes in the meantime.
        waiting_ = true;
        wanted_ = std::min<size_t>(jobs_.size(), kBatch);
        headChanged_.notify_all();
        auto ticked = std::chrono::steady_clock::now();
        while (!consumerReady()) {
            if (!passHanded(lock)) {
                resultReady_.wait_for(lock, kTick, [this] { return consumerReady() || !handed_.empty(); });
                if (!handed_.empty()) continue;
                // What is done goes out after one tick at the latest, so that a long file
                // in the batch never holds back the results before it.
                if (doneAhead_ > 0) break;
            } else if (std::chrono::steady_clock::now() - ticked < kTick) {
                continue;
            }
            ticked = std::chrono::steady_clock::now();
            lock.unlock();
            const bool goOn = idle();
            lock.lock();
            if (!goOn) {
                waiting_ = false;
                return false;
            }
        }
        waiting_ = false;
        if (doneAhead_ == 0) return false; // every job was dropped by stop()
    }
    // Everything done in a row at once: one lock for many files.
    std::vector<std::unique_ptr<Job>> spent;
    spent.reserve(doneAhead_);
    for (; doneAhead_ > 0; --doneAhead_) {
        Job& job = *jobs_.front();
        bufferedBytes_ -= job.result->bufferedBytes;
        taken_.emplace_back(job.seq, std::move(job.result));
        spent.push_back(std::move(jobs_.front()));
        jobs_.pop_front();
        --nextToStart_;
        ++consumed_;
    }
    // Freed after the lock: the scanners wait for it meanwhile.
    lock.unlock();
    return true;
}

bool ScanPool::passHanded(std::unique_lock<std::mutex>& lock) {
    if (handed_.empty()) return false;
    std::vector<LineRecord> batch = std::move(handed_);
    handed_.clear();
    const size_t seq = handedSeq_;
    bool goOn = !handedRefused_;
    handedTaken_.notify_all();
    lock.unlock();
    for (LineRecord& record : batch)
        if (goOn) goOn = stream_(seq, std::move(record));
    lock.lock();
    if (!goOn) handedRefused_ = true;
    return true;
}

bool ScanPool::handOver(size_t seq, std::vector<LineRecord>& batch) {
    std::unique_lock lock(mutex_);
    const bool go = !stopping_ && !handedRefused_;
    if (go) {
        handed_ = std::move(batch);
        handedSeq_ = seq;
        resultReady_.notify_one();
        // Taken before the scan goes on: the file is handed in only once its last lines
        // are written, and no more than this batch and the next are held at once.
        handedTaken_.wait(lock, [this] { return stopping_ || handed_.empty(); });
    }
    batch.clear();
    return go && !stopping_ && !handedRefused_;
}

void ScanPool::showHeadProgress(const Job& job) {
    // Its scanner may have begun before the job's turn; from now on it reports itself.
    progress_.fileBytesRead = job.bytesRead.load();
    progress_.lineCount = job.lineCount.load();
    progress_.lineNumber = job.lineNumber.load();
}

bool ScanPool::nextReady() const {
    // Only this thread lowers it, so what it sees above 0 stays so.
    return !taken_.empty() || doneAhead_.load() > 0;
}

void ScanPool::stop() {
    stopping_ = true;
    staged_.clear();
    std::lock_guard lock(mutex_);
    // Unstarted jobs are dropped; running ones see stopping_ at their next buffer.
    jobs_.erase(jobs_.begin() + long(nextToStart_), jobs_.end());
    headChanged_.notify_all();
    handedTaken_.notify_all();
}

bool ScanPool::consumerReady() const {
    // A file that waits for its turn to write cannot finish, so the batch ends early.
    return doneAhead_ >= std::min(wanted_, jobs_.size()) || (doneAhead_ > 0 && blocked_ > 0);
}

bool ScanPool::finish(Job& job) {
    job.done = true;
    if (job.seq != consumed_ + doneAhead_) return false;
    while (doneAhead_ < jobs_.size() && jobs_[doneAhead_]->done) ++doneAhead_;
    return waiting_ && consumerReady();
}

void ScanPool::work(FileScanner& scanner) {
    // With a table of its own a scanner's opens and closes never wait for another's.
    platform::OwnFileTable table(sharedTable_ ? &*sharedTable_ : nullptr);
    Claim claim;
    for (;;) {
        {
            // One lock both hands in the last files and takes the next.
            std::unique_lock lock(mutex_);
            handIn(claim);
            claim = {};
            ++idle_;
            workAvailable_.wait(lock, [&] { return shutdown_ || nextToStart_ < jobs_.size(); });
            --idle_;
            if (shutdown_) return;
            // A share of what waits, so that the other scanners find work too and the
            // file next in line is never far back in one scanner's claim. With found
            // text one file at a time: a file that must wait for its turn to write would
            // hold back the files claimed after it, while the other scanners, whose
            // files come later still, wait too.
            const size_t waiting = jobs_.size() - nextToStart_;
            const size_t most = showFoundText_ ? 1 : kClaimMost;
            const size_t least = std::min(waiting, std::min(most, kClaimLeast));
            const size_t take = std::clamp<size_t>(waiting / (2 * size_t(threadCount_)), least, most);
            for (size_t i = 0; i < take; ++i) claim.jobs.push_back(jobs_[nextToStart_++].get());
            if (nextToStart_ < jobs_.size() && idle_ > 0) workAvailable_.notify_one();
        }
        for (Job* job : claim.jobs) {
            const int dirFd = job->folder ? table.folder(job->folder->id(), job->folder->fd()) : -1;
            scan(scanner, *job, dirFd, claim);
            // The last file of a folder closes it here when the table is shared: on the
            // consumer's thread the closes waited for the scanners' opens at the table.
            // A table of its own holds only a copy: the folder must be closed in the
            // shared one, by the consumer, as it frees the job.
            if (!table.own()) job->folder.reset();
            ++claim.scanned;
            handInIfAwaited(claim);
        }
    }
}

void ScanPool::handIn(Claim& claim) {
    bool wake = false;
    for (; claim.handedIn < claim.scanned; ++claim.handedIn) wake = finish(*claim.jobs[claim.handedIn]) || wake;
    if (wake) resultReady_.notify_one();
}

void ScanPool::handInIfAwaited(Claim& claim) {
    if (claim.handedIn == claim.scanned) return;
    // The consumer waits for the file next in line: if this scanner holds it, it goes
    // now and not when the claim is done.
    const size_t head = head_.load();
    if (head < claim.jobs[claim.handedIn]->seq || head > claim.jobs[claim.scanned - 1]->seq) return;
    std::lock_guard lock(mutex_);
    handIn(claim);
}

void ScanPool::scan(FileScanner& scanner, Job& job, int dirFd, Claim& claim) {
    const auto abort = [this] { return stopping_.load(); };
    const auto atHead = [this, &job] { return head_.load() == job.seq; };
    FileResult& result = *job.result;
    if (stopping_ || !job.folder) {
        result.aborted = true;
        return;
    }
    ScanProgress progress;
    progress.read = [&](uint64_t bytes) {
        job.bytesRead = int64_t(bytes);
        if (atHead()) progress_.fileBytesRead = int64_t(bytes);
        // A long file must not hold back the files before it in this claim.
        handInIfAwaited(claim);
    };
    // The line count is taken at the first line the matcher points at, but the file
    // is line-scanned only when that line really holds a term: it shows from the
    // first occurrence on.
    int64_t lineCount = 0;
    auto showLineCount = [&] {
        if (lineCount == 0 || result.lineCount != 0) return;
        result.lineCount = job.lineCount = lineCount;
        if (atHead()) progress_.lineCount = lineCount;
    };
    if (lineProgress_) {
        progress.count = [&](int64_t count) { lineCount = count; };
        progress.reached = [&](int64_t line) {
            job.lineNumber = line;
            if (atHead()) progress_.lineNumber = line;
        };
    }
    FileScanner::Report report;
    try {
        if (!showFoundText_) {
            report = scanner.findTerms(dirFd, job.name, result.found, result.members, abort, progress);
        } else {
            bool streaming = false;
            std::vector<LineRecord> batch; // streamed, not yet handed over
            size_t batchBytes = 0;
            auto sink = [&](const std::string& member, int64_t lineNumber, size_t termIndex, std::string_view snippet) {
                showLineCount();
                job.lineNumber = lineNumber;
                if (atHead()) progress_.lineNumber = lineNumber;
                LineRecord record{member, lineNumber, termIndex, std::string(snippet)};
                const size_t bytes = member.size() + snippet.size() + sizeof(LineRecord);
                if (streaming) {
                    batch.push_back(std::move(record));
                    batchBytes += bytes;
                    if (batchBytes < limits_.recordBuffer) return !stopping_.load();
                    batchBytes = 0;
                    return handOver(job.seq, batch);
                }
                result.bufferedBytes += bytes;
                const size_t all = bufferedBytes_ += bytes;
                result.records.push_back(std::move(record));
                if (result.bufferedBytes < limits_.recordBuffer && all < limits_.recordBuffer * kFilesBuffered)
                    return !stopping_.load();
                // Full, or all waiting files together hold enough: wait to be next in
                // line, then hand everything over.
                std::unique_lock lock(mutex_);
                ++blocked_;
                if (waiting_ && consumerReady()) resultReady_.notify_one();
                headChanged_.wait(lock, [&] { return stopping_ || (waiting_ && consumed_ == job.seq); });
                --blocked_;
                handedRefused_ = false;
                lock.unlock();
                if (stopping_) return false;
                streaming = true;
                bufferedBytes_ -= result.bufferedBytes;
                result.bufferedBytes = 0;
                batch = std::move(result.records);
                result.records.clear();
                return handOver(job.seq, batch);
            };
            report = scanner.findLines(dirFd, job.name, sink, abort, progress);
            if (!batch.empty()) handOver(job.seq, batch);
            result.held = std::move(report.held);
        }
        result.aborted = report.status == FileScanner::Status::Aborted;
    } catch (const SearchError& error) {
        result.error = error;
    } catch (const std::exception& error) {
        result.error.emplace(error.what());
    }
    result.size = report.size;
    result.skipped = report.skip;
    result.documentSkips = report.trouble.skips;
}

} // namespace engine
