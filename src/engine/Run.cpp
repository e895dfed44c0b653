#include "Run.h"

#include "FileMask.h"
#include "FolderListing.h"
#include "FolderWalk.h"
#include "OutputFile.h"
#include "Paths.h"
#include "ResultsWriter.h"
#include "ScanPool.h"
#include "TermPreparation.h"
#include "TermSet.h"
#include "TermTally.h"
#include "WalkHandOver.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <sys/stat.h>

namespace engine {
namespace {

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

Run::Run(const SearchOptions& options, ProgressCounters& progress, CancelGate& cancel)
    : options_(options),
      cancel_(cancel),
      report_(progress, options.skipped),
      stops_(cancel, count_),
      count_(progress, cancel, options.hooks.folderListed) {}

Run::~Run() = default;

SearchResult Run::execute() {
    if (options_.termsText.empty()) return ended(SearchOutcome::NoTerms);
    std::unique_ptr<OutputFile> ownResults;
    OutputFile* results = options_.results;
    if (results == nullptr) {
        ownResults = std::make_unique<OutputFile>();
        if (!ownResults->open(options_.resultsFile))
            throw SearchError("cannot create the results file " + std::string(ownResults->error().what()),
                              ownResults->error().errorNumber());
        results = ownResults.get();
    }
    const CloseWriterAtExit closeWriter(writer_);
    return ended(search(*results));
}

SearchResult Run::ended(SearchOutcome outcome) const {
    SearchResult result;
    result.outcome = outcome;
    const ProgressCounters& progress = report_.progress();
    result.totalFiles = progress.totalFiles;
    result.totalBytes = progress.totalBytes;
    result.filesRead = progress.filesRead;
    result.bytesSearched = progress.bytesSearched;
    result.totalFound = progress.totalFound;
    result.skipped = report_.skipCounts();
    if (writer_) result.resultsError = writer_->error();
    if (tally_) result.termReport = std::make_shared<const TermReport>(tally_->report());
    return result;
}

SearchOutcome Run::search(OutputFile& results) {
    const std::string folder = WithTrailingSlash(options_.folder);
    report_.folderReached(folder);
    mask_ = std::make_unique<FileMask>(options_.mask);
    if (!prepareTerms()) {
        // Ended as a cancel at the scan's first cancel point ends a run: the results
        // file started anew, nothing in it.
        writer_ = std::make_unique<ResultsWriter>(options_.groupSeparator);
        writer_->begin(results, false);
        writer_->close();
        return SearchOutcome::Cancelled;
    }

    report_.enterPhase(ProgressCounters::Phase::Counting);
    std::vector<FileEntry> files;
    using Totals = SearchOptions::Totals;
    // A single file is its own total, counted first.
    const bool walkTree = options_.searchSubFolders && options_.onlyFile.empty();
    const Totals totals = walkTree ? options_.totals : Totals::CountFirst;
    const bool countFirst = totals == Totals::CountFirst;
    if (!options_.onlyFile.empty()) {
        struct stat st {};
        if (stat(JoinPath(folder, options_.onlyFile).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            files.push_back({options_.onlyFile, uint64_t(st.st_size)});
            report_.counted(1, int64_t(st.st_size));
        }
    } else if (walkTree) {
        // A cancel that cut a count first short ends the run without a walk.
        if (countFirst) count_.count(folder);
        if (totals == Totals::CountAlongside)
            count_.startAlongside(folder, options_.handOver,
                                  [this](const FolderListing& listing) { return searched(listing); });
    } else {
        files = searched(ListFolder(folder, true));
        int64_t bytes = 0;
        for (const FileEntry& f : files) bytes += int64_t(f.size);
        report_.counted(int64_t(files.size()), bytes);
    }
    if (countFirst && report_.progress().totalFiles == 0) return SearchOutcome::NoFiles;

    // Alongside, the count says when the search is under way as the progress shows it.
    if (totals != Totals::CountAlongside) report_.enterPhase(ProgressCounters::Phase::Searching);
    writer_ = std::make_unique<ResultsWriter>(options_.groupSeparator);
    report_.startWriting(*writer_);
    // Without a count first, the old results stay until it is sure there is something to search.
    writer_->begin(results, !countFirst);

    if (terms_) {
        if (options_.countTerms) tally_ = std::make_unique<TermTally>(*terms_, options_.showFoundText);
        writer_->countInto(tally_.get());
        const unsigned threads = ScanThreadCount(options_.threads);
        // A results file inside the searched tree would otherwise be read while written.
        ScanLimits limits = options_.limits;
        if (results.identity().known()) limits.neverRead.push_back(results.identity());
        limits.findHeld = options_.countTerms;
        limits.readDocuments = options_.documents;
        pool_ = std::make_unique<ScanPool>(*terms_, limits, options_.showFoundText, options_.lineProgress, threads,
                                           report_.progress(), [this](size_t seq, LineRecord&& record) {
                                               // Streamed occurrences are reported on a scanning thread while this
                                               // thread waits for that very file: only one reports at a time, though
                                               // this thread's idle tick asks failed() meanwhile. The cancel points
                                               // around them are the same as for buffered ones; nothing found after
                                               // a failed write could be kept.
                                               if (report_.failed() || stops_.cancelAsked()) return false;
                                               reportLine(seq, record);
                                               return !report_.failed() && !stops_.cancelAsked();
                                           });
    }
    stops_.watch(writer_.get(), pool_.get());
    if (walkTree) {
        if (!count_.cutByCancel()) searchFolderTree(folder);
    } else {
        queueFolder(std::make_shared<const std::string>(folder), FolderHandle::Open(folder), files, false);
    }
    while (!stops_.stopped() && !queue_.empty()) consumeNext();
    pool_.reset();
    count_.await(!stops_.stopped());
    if (count_.cutByCancel()) return endCutCount();
    report_.tellHeldSkips();
    if (!countFirst && report_.progress().totalFiles == 0) {
        writer_->abandon();
        report_.enterPhase(ProgressCounters::Phase::Done);
        return SearchOutcome::NoFiles;
    }
    writer_->close();
    report_.enterPhase(ProgressCounters::Phase::Done);

    return stops_.outcome(report_.progress().totalFound > 0);
}

SearchOutcome Run::endCutCount() {
    report_.dropFound();
    if (tally_) tally_->clear();
    writer_->startOver();
    report_.enterPhase(ProgressCounters::Phase::Done);
    if (report_.progress().totalFiles == 0) {
        writer_->abandon();
        return SearchOutcome::NoFiles;
    }
    writer_->close();
    return SearchOutcome::Cancelled;
}

void Run::searchFolderTree(const std::string& start) {
    stops_.stepDone();
    WalkHandOver* handOver = count_.handOver();
    if (!handOver) {
        walkFolderTree(start, {});
        return;
    }
    searchHandedOver(*handOver);
    if (const std::shared_ptr<const std::string> after = handOver->endedAfter(); after && !stops_.stopped())
        walkFolderTree(start, *after);
}

void Run::searchHandedOver(WalkHandOver& handOver) {
    WalkStep step;
    while (!stops_.stopped()) {
        // While the walk has nothing new, what is found is written meanwhile.
        const WalkHandOver::Taken taken = handOver.take(step, queue_.empty());
        if (taken == WalkHandOver::Taken::Over) return;
        if (taken == WalkHandOver::Taken::NotYet) {
            consumeNext();
            continue;
        }
        // Without terms the walk meets no other cancel point.
        if (count_.cutByCancel()) {
            stops_.halt();
            return;
        }
        if (step.skip) {
            queueSkip(*step.path, *step.skip);
            continue;
        }
        std::shared_ptr<FolderHandle> handle = step.handle ? step.handle : FolderHandle::Open(*step.path);
        if (!handle) {
            queueSkip(*step.path, FolderSkipReason(errno));
            continue;
        }
        queueFolder(step.path, handle, step.files, true);
    }
}

void Run::walkFolderTree(const std::string& start, const std::string& after) {
    const SearchOptions::Totals totals = options_.totals;
    // Past `after` only: what comes before it in the walk was handed over. The walk
    // never goes back, so once past it, all that follows is too (and deep paths are
    // not compared again and again).
    bool past = after.empty();
    const auto ahead = [&](const std::string& path) { return past = past || WalkedBefore(after, path); };
    FolderWalk walk(start, totals == SearchOptions::Totals::CountWhileSearching,
                    [this, &ahead](const std::string& path, SkipReason reason) {
                        if (ahead(path)) queueSkip(path, reason);
                    });
    while (!stops_.stopped() && walk.next()) {
        if (!ahead(walk.path())) continue;
        // Without terms the walk meets no other cancel point.
        if (count_.cutByCancel()) {
            stops_.halt();
            return;
        }
        const FolderListing& listing = walk.listing();
        if (totals == SearchOptions::Totals::CountWhileSearching || totals == SearchOptions::Totals::FilesOnly) {
            // Counted here instead of in a pass before the search: every file of the tree.
            int64_t bytes = 0;
            for (const FileEntry& f : listing.files) bytes += int64_t(f.size);
            report_.counted(int64_t(listing.files.size()), bytes);
        }
        queueFolder(std::make_shared<const std::string>(walk.path()), listing.handle, searched(listing), true);
    }
}

std::vector<FileEntry> Run::searched(const FolderListing& listing) const {
    // The folder's files as the file list shows them: the mask applied, hidden ones out.
    std::vector<FileEntry> files;
    for (const FileEntry& f : listing.files)
        if ((options_.hiddenFiles || f.name.front() != '.') && mask_->matches(f.name)) files.push_back(f);
    return files;
}

void Run::queueFolder(const std::shared_ptr<const std::string>& folder, const std::shared_ptr<FolderHandle>& handle,
                      const std::vector<FileEntry>& files, bool walkStep) {
    if (!pool_) {
        // No terms: every file is read as containing none.
        report_.readUnscanned(int64_t(files.size()));
        return;
    }
    // The walk runs ahead of the writer, but never far: what the user sees (and what a
    // cancel is judged by) is where the writer is.
    if (walkStep) {
        writeWhileHolding(WriteQueue::kMaxFiles);
        if (stops_.stopped()) return;
        queue_.folderReached(folder);
    }
    size_t next = 0;
    while (!stops_.stopped() && next < files.size()) {
        // Files go to the scanners and come back in batches, not one by one.
        if (queue_.fileRoom() == 0) writeWhileHolding(WriteQueue::kMaxFiles / 2);
        if (stops_.stopped()) return;
        const std::span<const FileEntry> batch(files.data() + next, std::min(files.size() - next, queue_.fileRoom()));
        std::vector<std::string> names;
        names.reserve(batch.size());
        for (const FileEntry& file : batch) names.push_back(file.name);
        queue_.filesSubmitted(folder, pool_->submit(handle, std::move(names)), batch);
        next += batch.size();
    }
    // What is done is written as the walk goes on, so that the results and the
    // progress keep up with the scanners.
    while (!stops_.stopped() && !queue_.empty() &&
           (queue_.front().kind != WriteQueue::Step::Kind::File || pool_->nextReady()))
        consumeNext();
}

void Run::writeWhileHolding(size_t files) {
    while (!stops_.stopped() && !queue_.empty() && queue_.holds(files)) consumeNext();
}

bool Run::prepareTerms() {
    std::optional<std::unique_ptr<TermSet>> terms = PrepareTerms(options_, [this] { return stops_.cancelled(); });
    if (!terms) return false;
    terms_ = std::move(*terms);
    return true;
}

void Run::consumeNext() {
    const WriteQueue::Step step = queue_.take();
    switch (step.kind) {
    case WriteQueue::Step::Kind::Skip:
        // Nothing the user sees, nor a cancel point: the last step stays the one before.
        report_.skipped(*step.folder, step.reason);
        return;
    case WriteQueue::Step::Kind::Folder: reachFolder(*step.folder); break;
    case WriteQueue::Step::Kind::File: consumeFile(step.seq, step.name, JoinPath(*step.folder, step.name)); break;
    }
    stops_.stepDone();
}

void Run::reachFolder(const std::string& folder) {
    if (options_.hooks.folderReached) options_.hooks.folderReached(folder);
    if (cancel_.stopRequested() || count_.cutByCancel()) {
        stops_.halt();
        return;
    }
    // A click that was already pending when the writer finished its last step met no
    // cancel point on the way here: the walk ends without a question. A click made
    // since then came while the walk listed folders ahead, which the user does not
    // see; it is asked about at this folder's first cancel point.
    if (stops_.pendingSinceLastStep() && cancel_.pending()) {
        stops_.abort();
        return;
    }
    report_.folderReached(folder);
}

void Run::queueSkip(const std::string& path, SkipReason reason) {
    if (stops_.stopped()) return;
    // Without scanners nothing waits to be written: the walk's order is the results' order.
    if (!pool_) {
        report_.skipped(path, reason);
        return;
    }
    queue_.folderLeftOut(path, reason);
}

void Run::consumeFile(size_t seq, const std::string& name, const std::string& path) {
    // The display shows the file being written from its start, whatever the scanners
    // are reading ahead of it.
    report_.fileBegun(name);
    writingPath_ = path;
    entries_.clear();
    std::unique_ptr<FileResult> result = pool_->next([this] { return !stops_.cancelled(); });
    if (result && result->error) {
        stops_.halt();
        throw *result->error;
    }
    if (!result || result->aborted) {
        // Only a confirmed cancel abandons a file.
        stops_.halt();
        return;
    }
    report_.fileLines(result->lineCount);
    const bool goOn = options_.showFoundText ? reportFoundLines(seq, *result) : reportFoundTerms(path, *result);
    if (options_.showFoundText) reportHeldTerms(*result);
    report_.fileEnded(result->size);
    if (!goOn) {
        stops_.halt();
        return;
    }
    if (result->skipped) report_.skipped(path, *result->skipped);
    for (const DocumentSkip& skip : result->documentSkips) report_.skipped(MemberPath(path, skip.member), skip.reason);
}

bool Run::reportFoundTerms(const std::string& path, const FileResult& result) {
    if (!reportTextTerms(path, result.found)) return false;
    for (const MemberTerms& member : result.members)
        if (!reportTextTerms(MemberPath(path, member.member), member.found)) return false;
    return true;
}

bool Run::reportTextTerms(const std::string& path, const std::vector<uint32_t>& ids) {
    // The terms the text holds, in list order: a text costs what it holds, not a look
    // at every term of a long list.
    std::vector<uint32_t> found;
    for (uint32_t id : ids) {
        const std::span<const uint32_t> same = terms_->termsOfUnique(id);
        found.insert(found.end(), same.begin(), same.end());
    }
    std::sort(found.begin(), found.end());
    // A cancel point follows every term's test. Between two finds it is asked once for
    // all the tests in between: nothing is written there, so once is the same as each.
    size_t tested = 0;
    for (const uint32_t t : found) {
        if (t > tested && stops_.cancelled()) return false;
        report_.entryFound(path);
        report_.termFound(terms_->foundForm(t), t);
        if (stops_.cancelled()) return false;
        tested = t + 1;
    }
    return tested == terms_->size() || !stops_.cancelled();
}

void Run::reportLine(size_t seq, const LineRecord& record) {
    if (headWritten_ != seq || headMember_ != record.member) {
        // The entry head goes out with the first occurrence: a file (or a text inside
        // it) holds a term exactly when its line scan reports at least one.
        headWritten_ = seq;
        headMember_ = record.member;
        entries_.emplace_back(record.member, report_.entryFound(MemberPath(writingPath_, record.member)));
        report_.entryTerm(terms_->foundForm(record.termIndex));
    }
    report_.lineFound(record.lineNumber, record.snippet, record.termIndex);
}

void Run::reportHeldTerms(const FileResult& result) {
    // Nothing is reported after a failed write.
    if (report_.failed()) return;
    // Each text inside a document has an entry of its own, and so counts as a file: the
    // texts whose entries went out, however far their lines went.
    for (const MemberTerms& text : result.held) {
        const auto entry =
            std::find_if(entries_.begin(), entries_.end(), [&text](const auto& e) { return e.first == text.member; });
        if (entry == entries_.end()) continue;
        for (const uint32_t id : text.found) report_.textHolds(id, entry->second);
    }
}

bool Run::reportFoundLines(size_t seq, const FileResult& result) {
    // A file without occurrences was tested for every term: a cancel point too.
    if (result.records.empty()) return !stops_.cancelled();
    for (const LineRecord& record : result.records) {
        if (stops_.cancelled()) return false;
        reportLine(seq, record);
        if (stops_.cancelled()) return false;
    }
    return true;
}

} // namespace engine
