/*
 * Writes a report to a named file or to standard output and remembers the first failure. Opening
 * compares file identities before it touches the file, the first write empties it, and each block
 * is then written and counted. After a failure further writes are refused at once.
 */
#include "ReportFile.h"

#include "engine/SkipListWriter.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

// What is at `path` ("-": standard output) before anything opens it.
engine::FileIdentity ExistingIdentity(const std::string& path) {
    if (path != "-") return engine::FileIdentity::OfRegularFile(path);
    // Standard output may be redirected into a regular file, which could be the terms or results
    // file; a pipe or terminal gets an empty identity.
    struct stat st {};
    if (fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

} // namespace

bool ReportFile::open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results) {
    // Looked at before it is opened: opening would lock it against the results file
    // that may be this very file.
    const engine::FileIdentity existing = ExistingIdentity(path);
    if (existing.known() && (existing == terms || existing == results)) {
        error_ = "the " + role_ + " " + path + " is the " + (existing == terms ? "terms" : "results") +
                 " file; it is left as it is";
        return false;
    }
    toStandardOutput_ = path == "-";
    if (toStandardOutput_) {
        file_.attach(STDOUT_FILENO);
        return true;
    }
    if (!file_.open(path)) {
        error_ = file_.openFailure(role_);
        return false;
    }
    return true;
}

bool ReportFile::start() {
    // Later calls only report the stored outcome; emptying again would lose what was written
    // since.
    if (started_) return errorNumber_ == 0;
    started_ = true;
    return file_.start() || fail(errno);
}

bool ReportFile::write(std::string_view bytes) {
    if (!start()) return false;
    // Cleared so that a failure that sets no errno becomes EIO and not a leftover number.
    errno = 0;
    if (engine::WriteAllTo(file_.fd(), bytes)) {
        whole_ += bytes.size();
        return true;
    }
    // Taken before the cut, whose system calls may change errno.
    const int number = errno != 0 ? errno : EIO;
    CutBackToWholeLines(bytes);
    return fail(number);
}

void ReportFile::CutBackToWholeLines(std::string_view bytes) {
    if (!file_.truncatable()) return;
    const off_t at = lseek(file_.fd(), 0, SEEK_CUR);
    // The offset must fall within this block; a failed lseek gives -1 and ends here too.
    if (at < off_t(whole_) || at > off_t(whole_ + bytes.size())) return;
    const std::string_view written = bytes.substr(0, size_t(at - off_t(whole_)));
    const size_t lastEnd = written.rfind('\n');
    // With 100 bytes whole and a block of "ab", a line end and "cd" stopped after 4 bytes, the
    // file is cut to 103.
    file_.truncateTo(off_t(whole_ + (lastEnd == std::string_view::npos ? 0 : lastEnd + 1)));
}

bool ReportFile::fail(int number) {
    if (errorNumber_ != 0) return false;
    errorNumber_ = number;
    const std::string name = toStandardOutput_ ? std::string("(standard output)") : file_.path();
    error_ = "cannot write the " + role_ + " " + name + ": " + std::strerror(number);
    // Set again for the caller, since building the message may have changed it.
    errno = number;
    return false;
}

} // namespace cli
