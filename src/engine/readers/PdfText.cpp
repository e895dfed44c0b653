#include "PdfText.h"

#include "ReadBudget.h"
#include "pdftext/PdfTextProtocol.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::readers {
namespace {

// How long the reader waits for the helper before it asks the cancel check again: a
// cancel takes effect within this, whatever the helper is busy with.
constexpr int kCancelPollMs = 100;

// The helper in the program's helper folder, found from the program itself, so that
// the build tree and every installed prefix find their own.
const std::string& HelperPath() {
    static const std::string path = [] {
        char self[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return std::string();
        std::string folder(self, static_cast<size_t>(n));
        folder.erase(folder.rfind('/') + 1);
        return folder + TRAWLIX_HELPER_FOLDER + "/" + pdftext::kHelperName;
    }();
    return path;
}

// The helper's standard input is the PDF, its output the pipe, its errors nowhere; it
// gets default signal handling and a process group of its own, so that Ctrl+C reaches
// the search (which then stops the helper) rather than ending the helper as damage.
pid_t StartHelper(int pdf, int out, uint64_t maxMemory) {
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&files, pdf, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::string program = HelperPath();
    std::string memory = std::to_string(maxMemory);
    char* argv[] = {program.data(), memory.data(), nullptr};
    pid_t pid = -1;
    if (program.empty() || posix_spawn(&pid, program.c_str(), &files, &attr, argv, environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

} // namespace

PdfText::PdfText(int fd, ReadBudget& budget) : budget_(budget) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        fail("no pipe for the PDF reader", Cause::ReaderError);
        return;
    }
    helper_ = StartHelper(fd, ends[1], budget_.limits().maxPdfMemory);
    ::close(ends[1]);
    pipe_ = ends[0];
    if (helper_ < 0) {
        fail("the PDF reader " + HelperPath() + " could not be started", Cause::ReaderError);
        return;
    }
    // The helper marks its first page once it has the file open: until then whether the
    // PDF is damaged or locked is unknown. The text of the page may follow at once.
    fill(true);
}

PdfText::~PdfText() {
    stop();
    if (pipe_ >= 0) ::close(pipe_);
}

void PdfText::stop() {
    if (helper_ < 0) return;
    ::kill(helper_, SIGKILL);
    while (::waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
    }
    helper_ = -1;
}

void PdfText::finish() {
    int status = 0;
    pid_t got;
    do got = ::waitpid(helper_, &status, 0);
    while (got < 0 && errno == EINTR);
    helper_ = -1;
    if (got < 0) return fail("the PDF reader vanished", Cause::ReaderError);
    const std::string memory = std::to_string(budget_.limits().maxPdfMemory >> 20) + " MB";
    if (WIFSIGNALED(status)) {
        // Poppler aborts when an allocation fails.
        if (WTERMSIG(status) == SIGABRT) return fail("needs more than " + memory + " of memory", Cause::OverSizeBudget);
        return fail("damaged PDF: the reader ended with signal " + std::to_string(WTERMSIG(status)), Cause::Damaged);
    }
    switch (WEXITSTATUS(status)) {
    case pdftext::kDone: return;
    case pdftext::kDamaged: return fail("damaged PDF", Cause::Damaged);
    case pdftext::kEncrypted: return fail("encrypted PDF", Cause::Encrypted);
    case pdftext::kOutOfMemory: return fail("needs more than " + memory + " of memory", Cause::OverSizeBudget);
    default: return fail("the PDF reader failed", Cause::ReaderError);
    }
}

bool PdfText::fill(bool anyByte) {
    char buf[64 * 1024];
    for (;;) {
        if (std::string stop = budget_.cancelled(); !stop.empty()) {
            fail(std::move(stop), budget_.stopCause());
            return false;
        }
        pollfd wait{pipe_, POLLIN, 0};
        const int ready = ::poll(&wait, 1, kCancelPollMs);
        if (ready < 0 && errno != EINTR) {
            fail("the PDF reader's pipe failed", Cause::ReaderError);
            return false;
        }
        if (ready <= 0) continue;
        const ssize_t got = ::read(pipe_, buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            finish();
            return false;
        }
        // The page marks say only that the helper is at work.
        const size_t before = chunk_.size();
        std::copy_if(buf, buf + got, std::back_inserter(chunk_), [](char c) { return c != pdftext::kPageStart; });
        if (chunk_.size() == before) {
            if (anyByte) return true;
            continue;
        }
        if (std::string stop = budget_.charge(chunk_.size() - before); !stop.empty()) {
            fail(std::move(stop), budget_.stopCause());
            chunk_.clear(); // past the budget nothing more is handed out
            return false;
        }
        return true;
    }
}

bool PdfText::makeChunk() {
    if (!failure().empty() || helper_ < 0) return false;
    return fill(false);
}

} // namespace engine::readers
