#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

OutputFile::~OutputFile() {
    close();
}

bool OutputFile::open(const std::string& path) {
    close();
    path_ = path;
    error_ = SearchError("");
    // Created exclusively first, to know whether this run made the file; a path that
    // exists (or a link to nowhere, which O_EXCL refuses) is then opened as it is.
    fd_ = OpenRetrying(path, O_CREAT | O_EXCL);
    created_ = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = OpenRetrying(path, 0);
    if (fd_ < 0 && errno == ENOENT) fd_ = OpenRetrying(path, O_CREAT);
    if (fd_ < 0) {
        error_ = SearchError(path + ": " + std::strerror(errno), errno);
        return false;
    }
    owned_ = true;
    struct stat st {};
    regular_ = fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    if (regular_) identity_ = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    // Only regular files are locked: two searches that write to one terminal or to
    // /dev/null do not spoil each other's results.
    if (regular_ && flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        error_ = SearchError(path + ": another search is writing its results there", errno);
        created_ = false; // made here a moment ago, but the other search writes into it now
        close();
        return false;
    }
    return true;
}

std::string OutputFile::openFailure(const std::string& role) const {
    return (busy() ? "the " + role + " is in use: " : "cannot create the " + role + " ") + error_.what();
}

void OutputFile::attach(int fd) {
    close();
    fd_ = fd;
    owned_ = false;
    struct stat st {};
    regular_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular_) identity_ = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool OutputFile::start() {
    const bool again = started_;
    started_ = true;
    if (!truncatable()) return true;
    if (again) {
        partStart_ = lseek(fd_, 0, SEEK_CUR);
        return partStart_ >= 0;
    }
    partStart_ = 0;
    return ftruncate(fd_, 0) == 0 && lseek(fd_, 0, SEEK_SET) == 0;
}

bool OutputFile::truncateTo(off_t size) {
    const off_t at = partStart_ + size;
    return truncatable() && ftruncate(fd_, at) == 0 && lseek(fd_, at, SEEK_SET) == at;
}

void OutputFile::close() {
    if (fd_ >= 0 && owned_) {
        if (created_ && !started_) {
            // Only the very file made here, never what a link or a newcomer put there.
            struct stat st {};
            if (lstat(path_.c_str(), &st) == 0 && FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino)} == identity_)
                unlink(path_.c_str());
        }
        ::close(fd_);
    }
    fd_ = -1;
    owned_ = regular_ = created_ = started_ = false;
    partStart_ = 0;
    identity_ = {};
}

} // namespace engine
