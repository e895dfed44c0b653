#include "Run.h"

#include "FileMask.h"
#include "FolderHandle.h"
#include "FolderListing.h"
#include "NeverRead.h"
#include "OutputFile.h"
#include "Paths.h"
#include "ResultsWriter.h"
#include "ScanPool.h"
#include "StepWriter.h"
#include "TermPreparation.h"
#include "TermSet.h"
#include "TermTally.h"
#include "TreeFeed.h"
#include "engine/readers/DiskBudget.h"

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
      count_(report_.progress(), cancel, options.hooks.folderListed) {}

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

SearchOutcome Run::search(OutputFile& results) {
    const std::string folder = WithTrailingSlash(options_.folder);
    report_.folderReached(folder);
    mask_ = std::make_unique<FileMask>(options_.mask);
    std::optional<std::unique_ptr<TermSet>> terms = PrepareTerms(options_, [this] { return stops_.cancelled(); });
    if (!terms) return endBeforeWriting(results);
    terms_ = std::move(*terms);

    // A single file is its own total, counted first.
    const bool walkTree = options_.searchSubFolders && options_.onlyFile.empty();
    const Plan plan{walkTree, walkTree ? options_.totals : SearchOptions::Totals::CountFirst};
    const std::vector<FileEntry> files = countTotals(folder, plan);
    if (plan.countFirst() && report_.progress().totalFiles == 0) return SearchOutcome::NoFiles;

    startWriting(results, plan);
    feed(folder, plan, files);
    return end(plan);
}

std::vector<FileEntry> Run::countTotals(const std::string& folder, const Plan& plan) {
    report_.enterPhase(ProgressCounters::Phase::Counting);
    std::vector<FileEntry> files;
    if (!options_.onlyFile.empty()) {
        struct stat st {};
        if (stat(JoinPath(folder, options_.onlyFile).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.push_back({options_.onlyFile, uint64_t(st.st_size)});
    } else if (plan.walkTree) {
        // A cancel that cut a count first short ends the run without a walk.
        if (plan.countFirst()) count_.count(folder);
        if (plan.totals == SearchOptions::Totals::CountAlongside)
            count_.startAlongside(folder, options_.handOver, [this](const FolderListing& listing) {
                return SearchedFiles(listing.files, *mask_, options_.hiddenFiles);
            });
        return files;
    } else {
        files = SearchedFiles(ListFolder(folder, true).files, *mask_, options_.hiddenFiles);
    }
    report_.counted(int64_t(files.size()), BytesOf(files));
    return files;
}

void Run::startWriting(OutputFile& results, const Plan& plan) {
    // Alongside, the count says when the search is under way as the progress shows it.
    if (plan.totals != SearchOptions::Totals::CountAlongside) report_.enterPhase(ProgressCounters::Phase::Searching);
    writer_ = std::make_unique<ResultsWriter>(options_.groupSeparator);
    report_.startWriting(*writer_);
    // Without a count first, the old results stay until it is sure there is something to search.
    writer_->begin(results, !plan.countFirst());
    // While the count alongside runs, the scanners go on as fast as they can and what
    // they find waits for the totals: a cancel meanwhile leaves nothing in the file.
    if (plan.totals == SearchOptions::Totals::CountAlongside)
        writer_->holdWhile(
            [&progress = report_.progress()] { return progress.phase == ProgressCounters::Phase::Counting; },
            options_.heldResultsMemory);
    if (terms_) {
        if (options_.countTerms) tally_ = std::make_unique<TermTally>(*terms_, options_.showFoundText);
        writer_->countInto(tally_.get());
        ScanLimits limits = options_.limits;
        limits.neverRead = NeverReadFiles(options_.ownFiles, results.identity());
        limits.findHeld = options_.countTerms;
        limits.readDocuments = options_.documents;
        if (!limits.documents.disk)
            limits.documents.disk = readers::DiskBudget::ForSearch(limits.documents.maxTemporaryBytes);
        pool_ = std::make_unique<ScanPool>(*terms_, limits, options_.showFoundText, options_.lineProgress,
                                           ScanThreadCount(options_.threads), report_.progress(),
                                           [this](size_t seq, LineRecord&& record) {
                                               // Streamed occurrences are reported on this thread while it waits for
                                               // that very file, between its idle ticks. The cancel points around
                                               // them are the same as for buffered ones; nothing found after a
                                               // failed write could be kept.
                                               if (report_.failed() || stops_.cancelAsked()) return false;
                                               steps_->reportLine(seq, record);
                                               return !report_.failed() && !stops_.cancelAsked();
                                           });
        steps_ = std::make_unique<StepWriter>(options_, *terms_, *pool_, queue_, report_, stops_, cancel_, count_);
    }
    stops_.watch(writer_.get(), pool_.get());
    feed_ = std::make_unique<TreeFeed>(options_, *mask_, pool_.get(), steps_.get(), queue_, report_, stops_, count_);
}

void Run::feed(const std::string& folder, const Plan& plan, const std::vector<FileEntry>& files) {
    if (plan.walkTree) {
        if (!count_.cutByCancel()) feed_->feedTree(folder);
    } else {
        feed_->feedFolder(std::make_shared<const std::string>(folder), FolderHandle::Open(folder), files, false);
    }
    if (steps_) steps_->writeAll();
}

SearchOutcome Run::end(const Plan& plan) {
    pool_.reset();
    count_.await(!stops_.stopped());
    if (count_.cutByCancel()) return endCutCount();
    report_.tellHeldSkips();
    const ProgressCounters& progress = report_.progress();
    if (!plan.countFirst() && progress.totalFiles == 0) {
        writer_->abandon();
        report_.enterPhase(ProgressCounters::Phase::Done);
        return SearchOutcome::NoFiles;
    }
    writer_->close();
    report_.enterPhase(ProgressCounters::Phase::Done);
    return stops_.outcome(progress.totalFound > 0);
}

SearchOutcome Run::endBeforeWriting(OutputFile& results) {
    writer_ = std::make_unique<ResultsWriter>(options_.groupSeparator);
    writer_->begin(results, false);
    writer_->close();
    return SearchOutcome::Cancelled;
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

SearchResult Run::ended(SearchOutcome outcome) const {
    SearchResult result;
    static_cast<SearchCounts&>(result) = report_.progress().counts();
    result.outcome = outcome;
    result.skipped = report_.skipCounts();
    if (writer_) result.resultsError = writer_->error();
    if (tally_) result.termReport = std::make_shared<const TermReport>(tally_->report());
    return result;
}

} // namespace engine
