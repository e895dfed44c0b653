#include "TreeCount.h"

#include "FolderWalk.h"
#include "SizeCount.h"

namespace engine {
namespace {

// Threads that read the sizes beside the walk, which lists without a stat per file.
constexpr unsigned kSizeThreads = 2;

} // namespace

TreeCount::TreeCount(ProgressCounters& progress, CancelGate& cancel, Listed listed)
    : progress_(progress),
      cancel_(cancel),
      listed_(std::move(listed)) {}

bool TreeCount::count(const std::string& folder) {
    const bool counted = walk(folder, nullptr, {}, {});
    if (!counted) cut_ = true;
    return counted;
}

void TreeCount::startAlongside(const std::string& folder, HandOverLimits limits, Searched searched) {
    handOver_ = std::make_unique<WalkHandOver>(limits);
    thread_ = std::jthread([this, folder, searched = std::move(searched)](const std::stop_token& stop) {
        try {
            if (walk(folder, handOver_.get(), searched, stop))
                progress_.phase = ProgressCounters::Phase::Searching;
            else if (!stop.stop_requested())
                cut_ = true;
        } catch (...) {
            // Fails the search as a count first would, on the search's own thread.
            failure_ = std::current_exception();
        }
        // Reached after a full walk, a cut one or an exception alike, so the hand-over is finished
        // in every case.
        handOver_->finish();
    });
}

bool TreeCount::cutByCancel() {
    if (cut_) return true;
    // Once the phase has moved on from Counting, a pending cancel no longer counts as cutting the
    // count.
    if (progress_.phase != ProgressCounters::Phase::Counting || !cancel_.pending()) return false;
    cut_ = true;
    return true;
}

void TreeCount::await(bool needed) {
    if (!thread_.joinable()) return;
    // A search that stopped (a failed write, a cut count) does not wait for the count of
    // a huge tree.
    if (!needed) thread_.request_stop();
    // The join must come before failure_ is read: the pointer has no lock, and only the ended
    // thread guarantees its final value.
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
}

bool TreeCount::walk(const std::string& folder, WalkHandOver* handOver, const Searched& searched,
                     const std::stop_token& stop) {
    bool handing = handOver != nullptr;
    FolderWalk::SkipReport skipped;
    if (handing)
        skipped = [&](const std::string& path, SkipReason reason) {
            if (handing) handing = handOver->put({std::make_shared<const std::string>(path), {}, {}, reason});
        };
    // Listed without sizes, as the search alone lists: each folder goes to the search
    // as soon as it is listed, and its sizes are read meanwhile.
    FolderWalk tree(folder, false, skipped);
    SizeCount sizes(progress_.totalBytes, kSizeThreads);
    const auto cut = [&] {
        if (!cancel_.pending() && !stop.stop_requested()) return false;
        sizes.stop();
        return true;
    };
    while (tree.next()) {
        if (listed_) listed_(tree.path());
        const FolderListing& listing = tree.listing();
        for (size_t i = 0; i < listing.files.size(); ++i) {
            if (cut()) return false;
            if (const int64_t files = ++progress_.totalFiles; files % 1000 == 0) {
                progress_.countedFilesShown = files;
                progress_.countedBytesShown = progress_.totalBytes.load();
            }
        }
        if (cut()) return false;
        if (handing)
            handing =
                handOver->put({std::make_shared<const std::string>(tree.path()), listing.handle, searched(listing)});
        std::vector<std::string> names;
        names.reserve(listing.files.size());
        for (const FileEntry& f : listing.files) names.push_back(f.name);
        sizes.add(listing.handle, tree.path(), std::move(names));
    }
    sizes.finish();
    return !cut();
}

} // namespace engine
