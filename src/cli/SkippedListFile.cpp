#include "SkippedListFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

engine::FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

engine::FileIdentity StandardOutput() {
    struct stat st {};
    if (fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

} // namespace

bool SkippedListFile::open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results,
                           std::string& error) {
    path_ = path;
    // Looked at before it is opened: opening would lock it against the results file
    // that may be this very file.
    const engine::FileIdentity existing = path == "-" ? StandardOutput() : IdentityOf(path);
    if (existing.known() && (existing == terms || existing == results)) {
        error = "the skipped list " + path + " is the " + (existing == terms ? "terms" : "results") +
                " file; it is left as it is";
        return false;
    }
    if (path == "-") {
        file_.attach(STDOUT_FILENO);
    } else {
        if (!file_.open(path)) {
            error = file_.openFailure("skipped list");
            return false;
        }
    }
    writer_ = std::make_unique<engine::SkipListWriter>(
        [this](std::string_view bytes) { return startOnce() && engine::WriteAllTo(file_.fd(), bytes); });
    return true;
}

bool SkippedListFile::startOnce() {
    if (started_) return startError_ == 0;
    started_ = true;
    if (!file_.start()) {
        startError_ = errno;
        return false;
    }
    return true;
}

bool SkippedListFile::finish(bool searched) {
    if (!writer_) return true;
    if (searched) startOnce();
    return writer_->flush() && startError_ == 0;
}

std::string SkippedListFile::error() const {
    const int number = writer_ && writer_->error() != 0 ? writer_->error() : startError_;
    return "cannot write the skipped list " + path_ + ": " + std::strerror(number);
}

bool SkippedListFile::readerGone() const {
    return path_ == "-" && writer_ && writer_->error() == EPIPE;
}

} // namespace cli
