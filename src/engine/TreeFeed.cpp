#include "TreeFeed.h"

#include "FileMask.h"
#include "FolderHandle.h"
#include "FolderWalk.h"
#include "ReportSink.h"
#include "RunStops.h"
#include "ScanPool.h"
#include "SearchEngine.h"
#include "StepWriter.h"
#include "TreeCount.h"
#include "WalkAhead.h"
#include "WalkHandOver.h"
#include "WriteQueue.h"

#include <algorithm>
#include <cerrno>
#include <span>

namespace engine {

std::vector<FileEntry> SearchedFiles(std::vector<FileEntry> listed, const FileMask& mask, bool hiddenFiles) {
    std::erase_if(listed,
                  [&](const FileEntry& f) { return (!hiddenFiles && f.name.front() == '.') || !mask.matches(f.name); });
    return listed;
}

TreeFeed::TreeFeed(const SearchOptions& options, const FileMask& mask, ScanPool* pool, StepWriter* writer,
                   WriteQueue& queue, ReportSink& report, RunStops& stops, TreeCount& count)
    : options_(options),
      mask_(mask),
      pool_(pool),
      writer_(writer),
      queue_(queue),
      report_(report),
      stops_(stops),
      count_(count) {}

void TreeFeed::feedTree(const std::string& start) {
    stops_.stepDone();
    WalkHandOver* handOver = count_.handOver();
    if (!handOver) {
        walkTree(start, {});
        return;
    }
    feedHandedOver(*handOver);
    if (const std::shared_ptr<const std::string> after = handOver->endedAfter(); after && !stops_.stopped())
        walkTree(start, *after);
}

bool TreeFeed::cutShort() {
    if (!count_.cutByCancel()) return false;
    stops_.halt();
    return true;
}

void TreeFeed::feedHandedOver(WalkHandOver& handOver) {
    WalkStep step;
    while (!stops_.stopped()) {
        // While the walk has nothing new, what is found is written meanwhile.
        const WalkHandOver::Taken taken = handOver.take(step, queue_.empty());
        if (taken == WalkHandOver::Taken::Over) return;
        if (taken == WalkHandOver::Taken::NotYet) {
            writer_->writeNext();
            continue;
        }
        if (cutShort()) return;
        if (step.skip) {
            leftOut(*step.path, *step.skip);
            continue;
        }
        std::shared_ptr<FolderHandle> handle = step.handle ? step.handle : FolderHandle::Open(*step.path);
        if (!handle) {
            leftOut(*step.path, FolderSkipReason(errno));
            continue;
        }
        feedFolder(step.path, handle, step.files, true);
    }
}

void TreeFeed::walkTree(const std::string& start, const std::string& after) {
    using Totals = SearchOptions::Totals;
    const Totals totals = options_.totals;
    // Past `after` only: what comes before it in the walk was handed over. The walk
    // never goes back, so once past it, all that follows is too (and deep paths are
    // not compared again and again).
    bool past = after.empty();
    const auto ahead = [&](const std::string& path) { return past = past || WalkedBefore(after, path); };
    WalkAhead walk(start, totals == Totals::CountWhileSearching);
    WalkAhead::Step step;
    while (!stops_.stopped() && walk.next(step)) {
        if (!ahead(step.path)) continue;
        if (step.skip) {
            leftOut(step.path, *step.skip);
            continue;
        }
        if (cutShort()) return;
        if (totals == Totals::CountWhileSearching || totals == Totals::FilesOnly) {
            // Counted here instead of in a pass before the search: every file of the tree.
            report_.counted(int64_t(step.files.size()), BytesOf(step.files));
        }
        feedFolder(std::make_shared<const std::string>(std::move(step.path)), step.handle,
                   SearchedFiles(std::move(step.files), mask_, options_.hiddenFiles), true);
    }
}

void TreeFeed::feedFolder(const std::shared_ptr<const std::string>& folder, const std::shared_ptr<FolderHandle>& handle,
                          const std::vector<FileEntry>& files, bool walkStep) {
    if (!pool_) {
        // No terms: every file is read as containing none.
        report_.readUnscanned(int64_t(files.size()));
        return;
    }
    // The walk runs ahead of the writer, but never far: what the user sees (and what a
    // cancel is judged by) is where the writer is.
    if (walkStep) {
        writer_->writeWhileHolding(WriteQueue::kMaxFiles);
        if (stops_.stopped()) return;
        queue_.folderReached(folder);
    }
    size_t next = 0;
    while (!stops_.stopped() && next < files.size()) {
        // Files go to the scanners and come back in batches, not one by one.
        if (queue_.fileRoom() == 0) writer_->writeWhileHolding(WriteQueue::kMaxFiles / 2);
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
    writer_->writeReady();
}

void TreeFeed::leftOut(const std::string& path, SkipReason reason) {
    if (stops_.stopped()) return;
    // Without scanners nothing waits to be written: the walk's order is the results' order.
    if (!pool_) {
        report_.skipped(path, reason);
        return;
    }
    queue_.folderLeftOut(path, reason);
}

} // namespace engine
