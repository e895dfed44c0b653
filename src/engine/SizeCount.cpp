/*
 * Adds up the sizes of regular files, folder by folder, into an atomic total the caller owns.
 * add() queues a folder for the worker threads, or reads it itself when there are none; finish()
 * lends the calling thread to the queue, then waits for folders still being read. One mutex guards
 * the queue and its counts, and is let go while the file system is read. A stop is final: later
 * folders are ignored.
 */
#include "SizeCount.h"

#include <sys/stat.h>

namespace engine {

SizeCount::SizeCount(std::atomic<int64_t>& bytes, unsigned threads, size_t maxHandles)
    : bytes_(bytes),
      maxHandles_(maxHandles) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

SizeCount::~SizeCount() {
    stop();
}

void SizeCount::add(std::shared_ptr<FolderHandle> folder, const std::string& path, std::vector<std::string> names) {
    if (names.empty()) return;
    Folder f{std::move(folder), path, std::move(names)};
    {
        const std::lock_guard lock(mutex_);
        if (stopped_) return;
        if (!threads_.empty()) {
            // Past the limit the queue keeps only the path, and read() opens the folder again.
            if (handlesWaiting_ >= maxHandles_) f.handle.reset();
            if (f.handle) ++handlesWaiting_;
            waiting_.push_back(std::move(f));
            ready_.notify_one();
            return;
        }
    }
    read(f);
}

void SizeCount::finish() {
    std::unique_lock lock(mutex_);
    Folder f;
    while (take(f)) {
        lock.unlock();
        read(f);
        lock.lock();
        --reading_;
    }
    // An empty queue is not enough: a worker may still be summing a folder it took, which reading_
    // counts.
    done_.wait(lock, [this] { return stopped_ || (waiting_.empty() && reading_ == 0); });
}

void SizeCount::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        waiting_.clear();
        handlesWaiting_ = 0;
    }
    // Wakes idle workers and a waiting finish(); a folder already being read is still added, and
    // nothing is joined here.
    ready_.notify_all();
    done_.notify_all();
    for (std::jthread& t : threads_) t.request_stop();
}

void SizeCount::read(const Folder& folder) {
    // A folder gone since it was listed adds nothing.
    const std::shared_ptr<FolderHandle> handle = folder.handle ? folder.handle : FolderHandle::Open(folder.path);
    if (!handle) return;
    int64_t sum = 0;
    for (const std::string& name : folder.names) {
        // Links were followed when listed: the size is the file's they lead to.
        struct stat st {};
        if (fstatat(handle->fd(), name.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode)) sum += st.st_size;
    }
    bytes_ += sum;
}

void SizeCount::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ready_.wait(lock, [&] { return stopped_ || stop.stop_requested() || !waiting_.empty(); });
        Folder f;
        if (!take(f)) return;
        lock.unlock();
        read(f);
        lock.lock();
        if (--reading_ == 0 && waiting_.empty()) done_.notify_all();
    }
}

bool SizeCount::take(Folder& folder) {
    if (stopped_ || waiting_.empty()) return false;
    folder = std::move(waiting_.front());
    waiting_.pop_front();
    if (folder.handle) --handlesWaiting_;
    // Raised under the same lock as the removal, so finish() cannot miss a folder between the two.
    ++reading_;
    return true;
}

} // namespace engine
