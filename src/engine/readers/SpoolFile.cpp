/*
 * Keeps bytes in a file that no folder lists, so its space is freed with the last close. Each
 * write() reserves its share of the budget first, and the destructor gives the whole reservation
 * back.
 */
#include "SpoolFile.h"

#include "DiskBudget.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::readers {

std::string SpoolFile::Folder() {
    const char* env = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    return env && *env ? env : "/tmp";
}

SpoolFile::SpoolFile(DiskBudget* budget) : budget_(budget) {
    const std::string dir = Folder();
    fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    // File systems without O_TMPFILE: a named file, unlinked at once.
    std::string name = dir + "/trawlix-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0)
        ::unlink(name.c_str());
    else
        failure_ = std::string("no temporary file: ") + std::strerror(errno);
}

SpoolFile::~SpoolFile() {
    if (fd_ >= 0) ::close(fd_);
    if (budget_) budget_->giveBack(taken_);
}

bool SpoolFile::write(const char* data, size_t n) {
    if (!failure_.empty()) return false;
    // Reserved in full before the first byte goes out: a refusal writes nothing, while a write
    // failing midway keeps all `n` in taken_ until the destructor.
    if (budget_) {
        if (!budget_->take(n)) {
            overBudget_ = true;
            failure_ =
                "temporary files would pass the search's disk budget of " + std::to_string(budget_->max()) + " bytes";
            return false;
        }
        taken_ += n;
    }
    // A short write goes round again: 10 of 30 bytes put leaves 20.
    while (n > 0 && failure_.empty()) {
        const ssize_t put = ::write(fd_, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            failure_ = std::string("temporary file: ") + std::strerror(errno);
            break;
        }
        data += put;
        n -= static_cast<size_t>(put);
    }
    return failure_.empty();
}

} // namespace engine::readers
