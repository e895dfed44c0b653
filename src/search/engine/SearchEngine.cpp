#include "SearchEngine.h"

#include "FileList.h"
#include "FileScanner.h"
#include "ResultsWriter.h"
#include "TermList.h"
#include "TermSet.h"
#include "Text.h"

#include <algorithm>

namespace engine {
namespace {

using PathStack = std::vector<std::pair<uint64_t, uint64_t>>;

// A folder already on the way down from the start folder is a link back into the
// tree: entering it again would never end.
bool OnPath(const PathStack& onPath, const FolderListing& listing) {
    return std::find(onPath.begin(), onPath.end(), std::pair{listing.device, listing.inode}) != onPath.end();
}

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
    const std::string folder = WithTrailingSlash(options.folder);
    progress_.setFolder(folder);

    std::vector<std::string> terms = BuildTermList(options.termsText);
    if (!terms.empty()) {
        terms_ = std::make_unique<TermSet>(std::move(terms), options.caseSensitive);
        scanner_ = std::make_unique<FileScanner>(*terms_, options.limits);
    }

    progress_.phase = ProgressCounters::Phase::Counting;
    if (options.searchSubFolders) {
        PathStack onPath;
        countFolderTotals(folder, onPath);
    } else {
        for (const FileEntry& f : ListFolderFiles(folder, options.mask)) {
            ++result_.totalFiles;
            result_.totalBytes += int64_t(f.size);
        }
        progress_.totalFiles = result_.totalFiles;
        progress_.totalBytes = result_.totalBytes;
    }
    if (result_.totalFiles == 0) {
        result_.outcome = SearchOutcome::NoFiles;
        return result_;
    }

    progress_.phase = ProgressCounters::Phase::Searching;
    writer_ = std::make_unique<ResultsWriter>(options.groupSeparator);
    if (options.resultsFd >= 0)
        writer_->attach(options.resultsFd);
    else
        writer_->create(options.resultsFile);

    bool aborted = false;
    if (options.searchSubFolders) {
        PathStack onPath;
        searchFolderTree(folder, onPath);
        aborted = !cancel_.confirmed() && cancel_.pending();
    } else {
        scanFolder(folder);
    }
    writer_->close();
    result_.resultsError = writer_->error();
    progress_.phase = ProgressCounters::Phase::Done;

    if (aborted)
        result_.outcome = SearchOutcome::Aborted;
    else if (cancel_.confirmed() || cancel_.pending())
        result_.outcome = SearchOutcome::Cancelled;
    else
        result_.outcome = result_.totalFound > 0 ? SearchOutcome::Found : SearchOutcome::NothingFound;
    return result_;
}

void SearchEngine::countFolderTotals(const std::string& folder, PathStack& onPath) {
    const FolderListing listing = ListFolder(folder);
    if (!listing.listed || OnPath(onPath, listing)) return;
    onPath.emplace_back(listing.device, listing.inode);
    for (const std::string& sub : listing.subfolders) {
        countFolderTotals(JoinPath(folder, sub), onPath);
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
    onPath.pop_back();
}

void SearchEngine::searchFolderTree(const std::string& folderIn, PathStack& onPath) {
    if (cancel_.pending()) return;
    const std::string folder = WithTrailingSlash(folderIn);
    const FolderListing listing = ListFolder(folder);
    if (!listing.listed || OnPath(onPath, listing)) return;
    onPath.emplace_back(listing.device, listing.inode);
    for (const std::string& sub : listing.subfolders) {
        searchFolderTree(folder + sub, onPath);
        if (cancel_.pending()) {
            onPath.pop_back();
            return;
        }
    }
    onPath.pop_back();
    // A cancel still pending here was never confirmed: the run ends as aborted.
    if (cancel_.pending()) return;
    progress_.setFolder(folder);
    scanFolder(folder);
}

bool SearchEngine::scanFolder(const std::string& folder) {
    const std::vector<FileEntry> files = ListFolderFiles(folder, options_->mask);
    for (const FileEntry& file : files) {
        progress_.lineNumber = 0;
        progress_.lineCount = 0;
        progress_.filesRead = ++result_.filesRead;
        progress_.setFile(file.name);
        const std::string path = JoinPath(folder, file.name);
        const bool goOn = options_->showFoundText ? scanFileForLines(path) : scanFileForTerms(path);
        if (!goOn) return false;
        result_.bytesSearched += int64_t(file.size);
        progress_.bytesSearched = result_.bytesSearched;
    }
    return true;
}

bool SearchEngine::scanFileForTerms(const std::string& path) {
    if (terms_) {
        const auto status = scanner_->findTerms(path, present_, [this] { return cancel_.check(); });
        if (status == FileScanner::Status::Aborted) return false;
    }
    const size_t count = terms_ ? terms_->size() : 0;
    for (size_t t = 0; t < count; ++t) {
        if (present_[terms_->uniqueId(t)]) {
            writer_->entryHead(path);
            writer_->foundLine(terms_->foundForm(t));
            progress_.totalFound = ++result_.totalFound;
        }
        if (cancel_.check()) return false;
    }
    return true;
}

bool SearchEngine::scanFileForLines(const std::string& path) {
    if (!terms_) return true;
    bool entryWritten = false;
    auto sink = [&](int64_t lineNumber, size_t termIndex, std::string_view snippet) {
        if (!entryWritten) {
            // The entry head goes out with the first occurrence: a file holds a term
            // exactly when its line scan reports at least one.
            entryWritten = true;
            writer_->entryHead(path);
            progress_.totalFound = ++result_.totalFound;
            progress_.setFoundTerm(terms_->foundForm(termIndex));
        }
        progress_.lineNumber = lineNumber;
        if (cancel_.check()) return false;
        writer_->lineRecord(lineNumber, snippet);
        return !cancel_.check();
    };
    std::function<void(int64_t)> onLineCount;
    if (options_->lineProgress) onLineCount = [this](int64_t count) { progress_.lineCount = count; };
    const auto status = scanner_->findLines(path, sink, [this] { return cancel_.check(); }, onLineCount);
    return status != FileScanner::Status::Aborted;
}

} // namespace engine
