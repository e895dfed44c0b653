/*
 * Joins a skip list writer to a report file; finishing without a successful open does nothing and
 * succeeds.
 */
#include "SkippedListFile.h"

namespace cli {

bool SkippedListFile::open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results) {
    if (!file_.open(path, terms, results)) return false;
    // The writer's callback holds this object's address, so the object must stay in place once
    // opened.
    writer_ = std::make_unique<engine::SkipListWriter>([this](std::string_view bytes) { return file_.write(bytes); });
    return true;
}

bool SkippedListFile::finish(bool searched) {
    if (!writer_) return true;
    const bool emptied = !searched || file_.start();
    return writer_->flush() && emptied;
}

} // namespace cli
