#include "SearchEngine.h"

#include "FileList.h"
#include "FileScanner.h"
#include "ResultsWriter.h"
#include "SystemMemory.h"
#include "TermList.h"
#include "TermSet.h"
#include "Text.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Files queued for the scanners or waiting to be written, at most: enough that the
// walk, done by the thread that also writes, keeps the scanners busy through a run of
// small folders. Their names are small and the pool bounds what their results hold.
constexpr size_t kMaxPending = 1024;

// Scanning threads at most, in all and per processor.
constexpr unsigned kMaxThreads = 64;
constexpr unsigned kMaxThreadsPerProcessor = 4;

// How long preparing the terms may take before it looks at the cancel gate itself.
constexpr std::chrono::milliseconds kQuietPreparation{250};

// Whether the walk enters a folder: once per tree, so that links back into the tree
// (or several links to one folder) neither loop nor multiply the work; never into a
// kernel file system, whose files are no documents and may never end.
bool Enter(const FolderListing& listing, VisitedFolders& visited) {
    return listing.listed && !listing.pseudoFileSystem && visited.emplace(listing.device, listing.inode).second;
}

} // namespace

unsigned ScanThreadCount(unsigned requested) {
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned cap = std::min(kMaxThreadsPerProcessor * processors, kMaxThreads);
    return std::min(requested ? requested : processors, cap);
}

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
    const std::string folder = WithTrailingSlash(options.folder);
    progress_.setFolder(folder);
    mask_ = std::make_unique<FileMask>(options.mask);

    stopped_ = false;
    if (!prepareTerms()) {
        // Ended as a cancel at the scan's first cancel point ends a run: the results
        // file started anew, nothing in it.
        if (options.resultsFd < 0) {
            ResultsWriter writer(options.groupSeparator);
            writer.create(options.resultsFile);
            writer.close();
            result_.resultsError = writer.error();
        }
        result_.outcome = SearchOutcome::Cancelled;
        return result_;
    }
    pending_.clear();
    headWritten_ = SIZE_MAX;

    progress_.phase = ProgressCounters::Phase::Counting;
    std::vector<FileEntry> files;
    const bool countFirst = !options.searchSubFolders || options.totals == SearchOptions::Totals::CountFirst;
    if (options.searchSubFolders) {
        if (countFirst) {
            VisitedFolders visited;
            countFolderTotals(folder, visited);
        }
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
    if (options.resultsFd >= 0)
        writer_->attach(options.resultsFd);
    else if (countFirst)
        writer_->create(options.resultsFile);
    else
        writer_->createOnFirstWrite(options.resultsFile); // the old results stay if there is nothing to search

    if (terms_) {
        const unsigned threads = ScanThreadCount(options.threads);
        pool_ = std::make_unique<ScanPool>(
            *terms_, options.limits, options.showFoundText, options.lineProgress, threads, progress_,
            [this](size_t seq, LineRecord&& record) {
                // Streamed occurrences are written on a scanning thread while this
                // thread waits for that very file, so the writer is never shared.
                if (cancel_.confirmed()) return false;
                writeRecord(seq, record);
                return true;
            });
    }
    bool aborted = false;
    if (options.searchSubFolders) {
        VisitedFolders visited;
        searchFolderTree(folder, visited);
        aborted = !stopped_ && !cancel_.confirmed() && cancel_.pending();
    } else {
        scanFolder(folder, FolderHandle::Open(folder), files);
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
    progress_.phase = ProgressCounters::Phase::Done;

    if (aborted)
        result_.outcome = SearchOutcome::Aborted;
    else if (stopped_ || cancel_.confirmed() || cancel_.pending())
        result_.outcome = SearchOutcome::Cancelled;
    else
        result_.outcome = result_.totalFound > 0 ? SearchOutcome::Found : SearchOutcome::NothingFound;
    return result_;
}

void SearchEngine::countFolderTotals(const std::string& folder, VisitedFolders& visited) {
    const FolderListing listing = ListFolder(folder, true);
    if (!Enter(listing, visited)) return;
    for (const std::string& sub : listing.subfolders) {
        countFolderTotals(JoinPath(folder, sub), visited);
        if (cancel_.pending()) break;
    }
    for (const FileEntry& f : listing.files) {
        if (cancel_.pending()) break;
        ++result_.totalFiles;
        result_.totalBytes += int64_t(f.size);
        progress_.totalFiles = result_.totalFiles;
        progress_.totalBytes = result_.totalBytes;
        if (result_.totalFiles % 1000 == 0) {
            progress_.countedFilesShown = result_.totalFiles;
            progress_.countedBytesShown = result_.totalBytes;
        }
    }
}

void SearchEngine::searchFolderTree(const std::string& folderIn, VisitedFolders& visited) {
    if (stopped_ || cancel_.pending()) return;
    const std::string folder = WithTrailingSlash(folderIn);
    const SearchOptions::Totals totals = options_->totals;
    const FolderListing listing = ListFolder(folder, totals == SearchOptions::Totals::CountWhileSearching);
    if (!Enter(listing, visited)) return;
    if (totals != SearchOptions::Totals::CountFirst) {
        // Counted here instead of in a pass before the search: every file of the tree.
        result_.totalFiles += int64_t(listing.files.size());
        for (const FileEntry& f : listing.files) result_.totalBytes += int64_t(f.size);
        progress_.totalFiles = result_.totalFiles;
        progress_.totalBytes = result_.totalBytes;
    }
    for (const std::string& sub : listing.subfolders) {
        searchFolderTree(folder + sub, visited);
        if (stopped_ || cancel_.pending()) return;
    }
    // A cancel still pending here was never confirmed: the run ends as aborted.
    if (stopped_ || cancel_.pending()) return;
    progress_.setFolder(folder);
    // The folder's files as the file list shows them: the mask applied, hidden ones out.
    std::vector<FileEntry> files;
    for (const FileEntry& f : listing.files)
        if (f.name.front() != '.' && mask_->matches(f.name)) files.push_back(f);
    scanFolder(folder, listing.handle, files);
}

bool SearchEngine::scanFolder(const std::string& folder, const std::shared_ptr<FolderHandle>& handle,
                              const std::vector<FileEntry>& files) {
    if (!pool_) {
        // No terms: every file is read as containing none.
        for (size_t i = 0; i < files.size(); ++i) progress_.filesRead = ++result_.filesRead;
        return true;
    }
    size_t next = 0;
    while (next < files.size()) {
        // Keep the scanners busy, but never let the results waiting to be written pile
        // up; files go to the scanners and come back in batches, not one by one.
        if (pending_.size() >= kMaxPending) {
            while (!stopped_ && pending_.size() > kMaxPending / 2) consumeNext();
            if (stopped_) return false;
        }
        const size_t take = std::min(files.size() - next, kMaxPending - pending_.size());
        std::vector<std::string> names;
        names.reserve(take);
        for (size_t i = next; i < next + take; ++i) names.push_back(files[i].name);
        const size_t first = pool_->submit(handle, std::move(names));
        for (size_t i = 0; i < take; ++i) pending_.push_back({first + i, JoinPath(folder, files[next + i].name)});
        next += take;
    }
    // What is done is written as the walk goes on, so that the results and the
    // progress keep up with the scanners.
    while (!stopped_ && pool_->nextReady()) consumeNext();
    return !stopped_;
}

bool SearchEngine::prepareTerms() {
    // A list of millions of terms takes a while to prepare and longer to compile: a
    // cancel is honoured all along, and the compiling, which cannot be interrupted,
    // is left to finish on its own. A short preparation leaves a cancel to the first
    // cancel point of the scan, where it has always been acted on.
    const auto started = std::chrono::steady_clock::now();
    const auto stop = [this, started] {
        return std::chrono::steady_clock::now() - started > kQuietPreparation && cancelled();
    };
    terms_.reset();
    const uint64_t need = TermSet::PeakMemory(options_->termsText, options_->limits.matcher);
    const uint64_t available = AvailableMemory();
    if (available > 0 && need > available)
        throw std::runtime_error("the search terms need about " + std::to_string(need >> 20) +
                                 " MB of memory, more than the " + std::to_string(available >> 20) + " MB available");
    try {
        std::vector<std::string> terms = BuildTermList(options_->termsText, stop);
        if (stopped_) return false;
        if (terms.empty()) return true;
        terms_ = TermSet::Prepare(std::move(terms), options_->caseSensitive, stop, options_->limits.matcher);
        if (!terms_) return false;
        // Compiled here, so that terms the matcher refuses fail the run before it starts.
        const ScanSpace space = terms_->preferredSpace();
        const bool compiled = options_->showFoundText ? terms_->linesDatabases(space, stop) != nullptr
                                                      : terms_->presenceDatabases(space, stop) != nullptr;
        // Let go at once: the compiling then stops after the chunk it is in.
        if (!compiled) terms_.reset();
        return compiled;
    } catch (const std::bad_alloc&) {
        terms_.reset();
        throw std::runtime_error("not enough memory for the search terms (" +
                                 std::to_string(options_->termsText.size()) + " bytes of terms)");
    }
}

bool SearchEngine::cancelled() {
    if (stopped_) return true;
    if (!cancel_.check()) return false;
    stopped_ = true;
    if (pool_) pool_->stop();
    return true;
}

bool SearchEngine::consumeNext() {
    std::unique_ptr<FileResult> result = pool_->next([this] { return !cancelled(); });
    if (result && !result->error.empty()) {
        stopped_ = true;
        pool_->stop();
        throw std::runtime_error(result->error);
    }
    if (!result || result->aborted) {
        // Only a confirmed cancel abandons a file.
        stopped_ = true;
        pool_->stop();
        return false;
    }
    const PendingFile& file = pending_.front();
    const bool goOn = options_->showFoundText ? writeFoundLines(file.seq, *result) : writeFoundTerms(file.path, *result);
    ++result_.filesRead;
    progress_.bytesSearched = result_.bytesSearched += int64_t(result->size);
    pending_.pop_front();
    return goOn;
}

bool SearchEngine::writeFoundTerms(const std::string& path, const FileResult& result) {
    // The terms the file holds, in list order: a file costs what it holds, not a look
    // at every term of a long list.
    std::vector<uint32_t> found;
    for (uint32_t id : result.found) {
        const std::span<const uint32_t> same = terms_->termsOfUnique(id);
        found.insert(found.end(), same.begin(), same.end());
    }
    std::sort(found.begin(), found.end());
    // A cancel point follows every term's test. Between two finds it is asked once for
    // all the tests in between: nothing is written there, so once is the same as each.
    size_t tested = 0;
    for (const uint32_t t : found) {
        if (t > tested && cancelled()) return false;
        writer_->entryHead(path);
        writer_->foundLine(terms_->foundForm(t));
        progress_.totalFound = ++result_.totalFound;
        if (cancelled()) return false;
        tested = t + 1;
    }
    return tested == terms_->size() || !cancelled();
}

void SearchEngine::writeRecord(size_t seq, const LineRecord& record) {
    if (headWritten_ != seq) {
        // The entry head goes out with the first occurrence: a file holds a term
        // exactly when its line scan reports at least one.
        headWritten_ = seq;
        writer_->entryHead(pending_.front().path);
        progress_.totalFound = ++result_.totalFound;
        progress_.setFoundTerm(terms_->foundForm(record.termIndex));
    }
    writer_->lineRecord(record.lineNumber, record.snippet);
}

bool SearchEngine::writeFoundLines(size_t seq, const FileResult& result) {
    for (const LineRecord& record : result.records) {
        if (cancelled()) return false;
        writeRecord(seq, record);
        if (cancelled()) return false;
    }
    return true;
}

} // namespace engine
