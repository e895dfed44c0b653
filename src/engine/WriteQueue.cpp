/*
 * Appends steps to one queue in call order and keeps separate counts of files and folders, which
 * take() lowers again.
 */
#include "WriteQueue.h"

namespace engine {

void WriteQueue::folderReached(std::shared_ptr<const std::string> folder) {
    steps_.push_back({Step::Kind::Folder, std::move(folder), {}});
    ++folders_;
}

void WriteQueue::folderLeftOut(const std::string& path, SkipReason reason) {
    steps_.push_back({Step::Kind::Skip, std::make_shared<const std::string>(path), {}, 0, reason});
    ++folders_;
}

void WriteQueue::filesSubmitted(const std::shared_ptr<const std::string>& folder, size_t first,
                                std::span<const FileEntry> files) {
    // With `first` 7, three files get 7, 8 and 9.
    for (const FileEntry& file : files) steps_.push_back({Step::Kind::File, folder, file.name, first++});
    files_ += files.size();
}

// Needs a non-empty queue, so check empty() first.
WriteQueue::Step WriteQueue::take() {
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Left-out folders were counted in folders_ too.
    --(step.kind == Step::Kind::File ? files_ : folders_);
    return step;
}

} // namespace engine
