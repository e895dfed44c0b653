#pragma once
#include "FolderHandle.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The bytes of the files a count lists, read on threads of their own: a stat per file
// is most of a count's cost, and the walk that lists the folders (and hands them to
// the search) then never waits for it. Past a number of folders waiting with their
// descriptors, folders wait by their paths and are opened again when read.
class SizeCount {
public:
    // Adds the bytes read to `bytes`, on `threads` threads (none: all on the caller's).
    SizeCount(std::atomic<int64_t>& bytes, unsigned threads, size_t maxHandles = 64);
    ~SizeCount();
    SizeCount(const SizeCount&) = delete;
    SizeCount& operator=(const SizeCount&) = delete;

    // Reads the sizes of the files `names` of the folder `path`, open as `folder`.
    void add(std::shared_ptr<FolderHandle> folder, const std::string& path, std::vector<std::string> names);
    // Waits until every size added is read; the caller's thread reads too.
    void finish();
    // Stops reading: what waits is dropped, finish() returns at once.
    void stop();

private:
    struct Folder {
        std::shared_ptr<FolderHandle> handle; // null: to be opened again by its path
        std::string path;
        std::vector<std::string> names;
    };
    void read(const Folder& folder);
    void work(const std::stop_token& stop);
    // Takes the next folder into `folder`, the lock held; false when there is none.
    bool take(Folder& folder);

    std::atomic<int64_t>& bytes_;
    const size_t maxHandles_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable done_;
    std::deque<Folder> waiting_;
    size_t handlesWaiting_ = 0;
    size_t reading_ = 0;
    bool stopped_ = false;
    // Last, so that they are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

} // namespace engine
