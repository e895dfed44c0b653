#pragma once
#include "FolderListing.h"
#include "SkipReason.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// A FolderWalk on a thread of its own, a bounded number of folders ahead of the thread
// that takes them: on a tree of small folders, listing them took half the time of the
// search's own thread, which also hands out and writes the files. The steps come in
// the walk's order, the folders left out among them where the walk met them.
class WalkAhead {
public:
    struct Step {
        std::string path;                     // ends in "/"
        std::optional<SkipReason> skip;       // set: a folder the walk left out
        std::shared_ptr<FolderHandle> handle; // of a folder reached, still open
        std::vector<FileEntry> files;         // of a folder reached, as the listing has them
    };

    // `withSizes` as for FolderWalk.
    WalkAhead(std::string start, bool withSizes);
    // Stops the walk where it is.
    ~WalkAhead();
    WalkAhead(const WalkAhead&) = delete;
    WalkAhead& operator=(const WalkAhead&) = delete;

    // The next step into `step`, waiting for it; false once the walk is over. Rethrows
    // what the walk threw.
    bool next(Step& step);

private:
    void walk(std::string start, bool withSizes);
    // Adds a step, waiting while the most are ahead; false once stopped.
    bool put(Step step);

    std::mutex mutex_;
    std::condition_variable taken_;
    std::condition_variable added_;
    std::deque<Step> steps_;
    size_t folders_ = 0; // steps with a handle waiting: each holds a descriptor
    bool takerWaits_ = false;
    bool walkerWaits_ = false;
    bool over_ = false;
    bool stopping_ = false;
    std::exception_ptr error_;
    // Taken a batch at a time; only the taking thread touches it.
    std::deque<Step> batch_;
    std::thread thread_;
};

} // namespace engine
