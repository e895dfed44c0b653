#pragma once
#include "FolderListing.h"
#include "SkipReason.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileMask;
class FolderHandle;
class ReportSink;
class RunStops;
class ScanPool;
class StepWriter;
class TreeCount;
class WalkHandOver;
class WriteQueue;
struct SearchOptions;

// The files of a folder listing a search reads, as the file list shows them: those the mask
// takes, hidden ones out unless asked for.
std::vector<FileEntry> SearchedFiles(std::vector<FileEntry> listed, const FileMask& mask, bool hiddenFiles);

// Feeds a run's folders to the scanners in the walk's order (its own walk, the folders
// the count alongside hands over, or both, one after the other), queueing their steps
// for the writer, and lets the writer catch up whenever the queue is full or the walk
// has nothing new. Without terms there are no scanners and nothing waits to be written.
// Belongs to the search's own thread.
class TreeFeed {
public:
    // `pool` and `writer` are null without terms.
    TreeFeed(const SearchOptions& options, const FileMask& mask, ScanPool* pool, StepWriter* writer, WriteQueue& queue,
             ReportSink& report, RunStops& stops, TreeCount& count);

    // Searches the tree below `start`.
    void feedTree(const std::string& start);
    // Queues the files of one folder for the scanners, after the folder's own step when
    // the walk reached it; writes what is ready meanwhile.
    void feedFolder(const std::shared_ptr<const std::string>& folder, const std::shared_ptr<FolderHandle>& handle,
                    const std::vector<FileEntry>& files, bool walkStep);

private:
    // Searches the folders the count alongside hands over, until it is over or stops.
    void feedHandedOver(WalkHandOver& handOver);
    // Walks the tree and searches it, past the folder `after` when one is given.
    void walkTree(const std::string& start, const std::string& after);
    // Queues an entry of what was left out behind the steps the walk queued before it.
    void leftOut(const std::string& path, SkipReason reason);
    // Whether the walk must end here: without terms it meets no other cancel point.
    bool cutShort();

    const SearchOptions& options_;
    const FileMask& mask_;
    ScanPool* pool_;
    StepWriter* writer_;
    WriteQueue& queue_;
    ReportSink& report_;
    RunStops& stops_;
    TreeCount& count_;
};

} // namespace engine
