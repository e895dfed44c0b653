#include "SearchEngine.h"

#include "FileList.h"
#include "FileScanner.h"
#include "FolderWalk.h"
#include "OutputFile.h"
#include "ResultsWriter.h"
#include "TermList.h"
#include "TermSet.h"
#include "Text.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Files queued for the scanners or waiting to be written, at most: enough that the
// walk, done by the thread that also writes, keeps the scanners busy through a run of
// small folders. Their names are small and the pool bounds what their results hold.
constexpr size_t kMaxPending = 1024;
// Folders the walk may be ahead of the writer: each one with files keeps a descriptor
// open until they are scanned.
constexpr size_t kMaxFoldersPending = 128;

// Lets the writer finish with the results file, writing what it holds, however the run
// ends (a scan error throws), while that file is still open.
class CloseWriterAtExit {
public:
    explicit CloseWriterAtExit(std::unique_ptr<ResultsWriter>& writer) : writer_(writer) {}
    ~CloseWriterAtExit() {
        if (writer_) writer_->close();
    }
    CloseWriterAtExit(const CloseWriterAtExit&) = delete;
    CloseWriterAtExit& operator=(const CloseWriterAtExit&) = delete;

private:
    std::unique_ptr<ResultsWriter>& writer_;
};

} // namespace

SearchEngine::SearchEngine(ProgressCounters& progress, CancelGate& cancel) : progress_(progress), cancel_(cancel) {}

SearchEngine::~SearchEngine() = default;

SearchResult SearchEngine::run(const SearchOptions& options) {
    options_ = &options;
    result_ = {};
    progress_.reset();
    if (options.termsText.empty()) {
        result_.outcome = SearchOutcome::NoTerms;
        return result_;
    }
    std::unique_ptr<OutputFile> ownResults;
    OutputFile* results = options.results;
    if (results == nullptr) {
        ownResults = std::make_unique<OutputFile>();
        if (!ownResults->open(options.resultsFile))
            throw std::runtime_error("cannot create the results file " + ownResults->error());
        results = ownResults.get();
    }
    writer_.reset();
    const CloseWriterAtExit closeWriter(writer_);
    const std::string folder = WithTrailingSlash(options.folder);
    progress_.setFolder(folder);
    mask_ = std::make_unique<FileMask>(options.mask);

    std::vector<std::string> terms = BuildTermList(options.termsText);
    if (!terms.empty()) {
        terms_ = std::make_unique<TermSet>(std::move(terms), options.caseSensitive);
        // Compiled here, so that terms the matcher refuses fail the run before it starts.
        if (options.showFoundText)
            terms_->linesDatabase(terms_->preferredSpace());
        else
            terms_->presenceDatabase(terms_->preferredSpace());
    }
    stopped_ = false;
    aborted_ = false;
    pending_.clear();
    filesPending_ = foldersPending_ = 0;
    headWritten_ = SIZE_MAX;

    progress_.phase = ProgressCounters::Phase::Counting;
    std::vector<FileEntry> files;
    const bool countFirst = !options.searchSubFolders || options.totals == SearchOptions::Totals::CountFirst;
    // A cancel that cut the count short ends the run without a walk (and without a word).
    bool countCut = false;
    if (options.searchSubFolders) {
        if (countFirst) countCut = !countFolderTotals(folder);
    } else {
        files = ListFolderFiles(folder, options.mask);
        for (const FileEntry& f : files) {
            ++result_.totalFiles;
            result_.totalBytes += int64_t(f.size);
        }
        progress_.totalFiles = result_.totalFiles;
        progress_.totalBytes = result_.totalBytes;
    }
    if (countFirst && result_.totalFiles == 0) {
        result_.outcome = SearchOutcome::NoFiles;
        return result_;
    }

    progress_.phase = ProgressCounters::Phase::Searching;
    writer_ = std::make_unique<ResultsWriter>(options.groupSeparator);
    // Without a count first, the old results stay until it is sure there is something to search.
    writer_->begin(*results, !countFirst);

    if (terms_) {
        const unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
        // A results file inside the searched tree would otherwise be read while written.
        ScanLimits limits = options.limits;
        limits.neverRead = results->identity();
        pool_ = std::make_unique<ScanPool>(
            *terms_, limits, options.showFoundText, options.lineProgress, threads, progress_,
            [this](size_t seq, LineRecord&& record) {
                // Streamed occurrences are written on a scanning thread while this
                // thread waits for that very file, so the writer is never shared. The
                // cancel points around them are the same as for buffered ones; nothing
                // found after a failed write could be kept.
                if (writer_->failed() || cancel_.check()) return false;
                writeRecord(seq, record);
                return !writer_->failed() && !cancel_.check();
            });
    }
    if (options.searchSubFolders) {
        if (!countCut) searchFolderTree(folder);
    } else {
        queueFolder(std::make_shared<const std::string>(folder), FolderHandle::Open(folder), files, false);
    }
    while (!stopped_ && !pending_.empty()) consumeNext();
    pool_.reset();
    if (!countFirst && result_.totalFiles == 0) {
        writer_->abandon();
        result_.outcome = SearchOutcome::NoFiles;
        progress_.phase = ProgressCounters::Phase::Done;
        return result_;
    }
    writer_->close();
    result_.resultsError = writer_->error();
    result_.resultsErrno = writer_->errorNumber();
    progress_.phase = ProgressCounters::Phase::Done;

    if (aborted_)
        result_.outcome = SearchOutcome::Aborted;
    else if (stopped_ || cancel_.confirmed() || cancel_.pending())
        result_.outcome = SearchOutcome::Cancelled;
    else
        result_.outcome = result_.totalFound > 0 ? SearchOutcome::Found : SearchOutcome::NothingFound;
    return result_;
}

bool SearchEngine::countFolderTotals(const std::string& folder) {
    FolderWalk walk(folder, true);
    while (walk.next()) {
        for (const FileEntry& f : walk.listing().files) {
            if (cancel_.pending()) return false;
            ++result_.totalFiles;
            result_.totalBytes += int64_t(f.size);
            progress_.totalFiles = result_.totalFiles;
            progress_.totalBytes = result_.totalBytes;
            if (result_.totalFiles % 1000 == 0) {
                progress_.countedFilesShown = result_.totalFiles;
                progress_.countedBytesShown = result_.totalBytes;
            }
        }
        if (cancel_.pending()) return false;
    }
    return true;
}

void SearchEngine::searchFolderTree(const std::string& start) {
    const SearchOptions::Totals totals = options_->totals;
    FolderWalk walk(start, totals == SearchOptions::Totals::CountWhileSearching);
    pendingAfterLastStep_ = cancel_.pending();
    while (!stopped_ && walk.next()) {
        const FolderListing& listing = walk.listing();
        if (totals != SearchOptions::Totals::CountFirst) {
            // Counted here instead of in a pass before the search: every file of the tree.
            result_.totalFiles += int64_t(listing.files.size());
            for (const FileEntry& f : listing.files) result_.totalBytes += int64_t(f.size);
            progress_.totalFiles = result_.totalFiles;
            progress_.totalBytes = result_.totalBytes;
        }
        // The folder's files as the file list shows them: the mask applied, hidden ones out.
        std::vector<FileEntry> files;
        for (const FileEntry& f : listing.files)
            if (f.name.front() != '.' && mask_->matches(f.name)) files.push_back(f);
        queueFolder(std::make_shared<const std::string>(walk.path()), listing.handle, files, true);
    }
}

void SearchEngine::queueFolder(const std::shared_ptr<const std::string>& folder,
                               const std::shared_ptr<FolderHandle>& handle, const std::vector<FileEntry>& files,
                               bool walkStep) {
    if (!pool_) {
        // No terms: every file is read as containing none.
        for (size_t i = 0; i < files.size(); ++i) progress_.filesRead = ++result_.filesRead;
        return;
    }
    // The walk runs ahead of the writer, but never far: what the user sees (and what a
    // cancel is judged by) is where the writer is.
    if (walkStep) {
        writeUntilBelow(kMaxPending, kMaxFoldersPending);
        if (stopped_) return;
        pending_.push_back({0, folder, {}});
        ++foldersPending_;
    }
    size_t next = 0;
    while (!stopped_ && next < files.size()) {
        // Files go to the scanners and come back in batches, not one by one.
        if (filesPending_ >= kMaxPending) writeUntilBelow(kMaxPending / 2, kMaxFoldersPending);
        if (stopped_) return;
        const size_t take = std::min(files.size() - next, kMaxPending - filesPending_);
        std::vector<std::string> names;
        names.reserve(take);
        for (size_t i = next; i < next + take; ++i) names.push_back(files[i].name);
        const size_t first = pool_->submit(handle, std::move(names));
        for (size_t i = 0; i < take; ++i) pending_.push_back({first + i, folder, files[next + i].name});
        filesPending_ += take;
        next += take;
    }
    // What is done is written as the walk goes on, so that the results and the
    // progress keep up with the scanners.
    while (!stopped_ && !pending_.empty() && (pending_.front().name.empty() || pool_->nextReady())) consumeNext();
}

void SearchEngine::writeUntilBelow(size_t files, size_t folders) {
    while (!stopped_ && !pending_.empty() && (filesPending_ >= files || foldersPending_ >= folders)) consumeNext();
}

bool SearchEngine::cancelled() {
    if (stopped_) return true;
    // Nothing found after a failed write could be kept: the search ends there.
    if (!writer_->failed() && !cancel_.check()) return false;
    halt();
    return true;
}

void SearchEngine::halt() {
    stopped_ = true;
    if (pool_) pool_->stop();
}

void SearchEngine::consumeNext() {
    const PendingStep step = std::move(pending_.front());
    pending_.pop_front();
    if (step.name.empty()) {
        --foldersPending_;
        reachFolder(*step.folder);
    } else {
        --filesPending_;
        consumeFile(step.seq, step.name, JoinPath(*step.folder, step.name));
    }
    pendingAfterLastStep_ = cancel_.pending();
}

void SearchEngine::reachFolder(const std::string& folder) {
    if (cancel_.stopRequested()) {
        halt();
        return;
    }
    // A click that was already pending when the writer finished its last step met no
    // cancel point on the way here: the walk ends without a question. A click made
    // since then came while the walk listed folders ahead, which the user does not
    // see; it is asked about at this folder's first cancel point.
    if (pendingAfterLastStep_ && cancel_.pending()) {
        aborted_ = true;
        halt();
        return;
    }
    progress_.setFolder(folder);
}

void SearchEngine::consumeFile(size_t seq, const std::string& name, const std::string& path) {
    // The display shows the file being written from its start, whatever the scanners
    // are reading ahead of it.
    progress_.setFile(name);
    progress_.setFoundTerm({});
    progress_.lineCount = 0;
    progress_.lineNumber = 0;
    progress_.fileBytesRead = 0;
    progress_.filesRead = ++result_.filesRead;
    writingPath_ = path;
    std::unique_ptr<FileResult> result = pool_->next([this] { return !cancelled(); });
    if (result && !result->error.empty()) {
        halt();
        throw std::runtime_error(result->error);
    }
    if (!result || result->aborted) {
        // Only a confirmed cancel abandons a file.
        halt();
        return;
    }
    progress_.lineCount = result->lineCount;
    const bool goOn = options_->showFoundText ? writeFoundLines(seq, *result) : writeFoundTerms(path, *result);
    progress_.lineCount = 0;
    progress_.fileBytesRead = 0;
    progress_.bytesSearched = result_.bytesSearched += int64_t(result->size);
    if (!goOn) halt();
}

bool SearchEngine::writeFoundTerms(const std::string& path, const FileResult& result) {
    for (size_t t = 0; t < terms_->size(); ++t) {
        if (!result.present.empty() && result.present[terms_->uniqueId(t)]) {
            writer_->entryHead(path);
            writer_->foundLine(terms_->foundForm(t));
            progress_.totalFound = ++result_.totalFound;
        }
        if (cancelled()) return false;
    }
    return true;
}

void SearchEngine::writeRecord(size_t seq, const LineRecord& record) {
    if (headWritten_ != seq) {
        // The entry head goes out with the first occurrence: a file holds a term
        // exactly when its line scan reports at least one.
        headWritten_ = seq;
        writer_->entryHead(writingPath_);
        progress_.totalFound = ++result_.totalFound;
        progress_.setFoundTerm(terms_->foundForm(record.termIndex));
    }
    progress_.lineNumber = record.lineNumber;
    writer_->lineRecord(record.lineNumber, record.snippet);
}

bool SearchEngine::writeFoundLines(size_t seq, const FileResult& result) {
    // A file without occurrences was tested for every term: a cancel point too.
    if (result.records.empty()) return !cancelled();
    for (const LineRecord& record : result.records) {
        if (cancelled()) return false;
        writeRecord(seq, record);
        if (cancelled()) return false;
    }
    return true;
}

} // namespace engine
