#include "TermReportOutput.h"

#include "engine/TermReport.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace cli {
namespace {

// The file at `path` as it is before anything opens it; unknown when there is none.
engine::FileIdentity ExistingIdentity(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

} // namespace

bool TermReportOutput::open(const std::string& path, const engine::OutputFile& results,
                            const engine::FileIdentity& termsFile) {
    if (path == "-") {
        toStandardOutput_ = true;
        file_.attach(STDOUT_FILENO);
        return true;
    }
    // Looked at before opening: the results file is locked, and opening it again
    // would only say that it is in use.
    const engine::FileIdentity existing = ExistingIdentity(path);
    if (existing.known() && existing == results.identity()) {
        error_ = "the term report " + path + " is the results file";
        return false;
    }
    if (existing.known() && existing == termsFile) {
        error_ = "the term report " + path + " is the terms file; it is left as it is";
        return false;
    }
    if (!file_.open(path)) {
        error_ = file_.busy() ? "the term report is in use: " + file_.error()
                              : "cannot create the term report " + file_.error();
        return false;
    }
    return true;
}

bool TermReportOutput::write(const engine::TermReport& report) {
    if (!file_.start()) {
        errorNumber_ = errno;
        error_ = "cannot write the term report " + file_.path() + ": " + std::strerror(errorNumber_);
        return false;
    }
    const std::string text = report.text();
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file_.fd(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            errorNumber_ = n < 0 ? errno : EIO;
            const std::string name = toStandardOutput_ ? std::string("(standard output)") : file_.path();
            error_ = "cannot write the term report " + name + ": " + std::strerror(errorNumber_);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

} // namespace cli
