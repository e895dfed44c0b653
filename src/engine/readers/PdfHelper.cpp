#include "PdfHelper.h"

#include "pdftext/FileHandOver.h"
#include "pdftext/PdfTextProtocol.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::readers {
namespace {

constexpr int kDocumentsPerHelper = 256;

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

// The helper's standard input and output are the socket, its errors go nowhere; it
// gets default signal handling and a process group of its own, so that Ctrl+C reaches
// the search (which then stops the helper) rather than ending the helper as damage.
pid_t Spawn(int socket, uint64_t maxMemory) {
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_adddup2(&files, socket, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&files, socket, STDOUT_FILENO);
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

PdfHelper& PdfHelper::OfThisThread() {
    thread_local PdfHelper helper;
    return helper;
}

PdfHelper::~PdfHelper() {
    stop();
}

bool PdfHelper::startHelper(uint64_t maxMemory, std::string& why) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        why = "no socket for the PDF reader";
        return false;
    }
    pid_ = Spawn(ends[1], maxMemory);
    ::close(ends[1]);
    socket_ = ends[0];
    maxMemory_ = maxMemory;
    documents_ = 0;
    if (pid_ >= 0) return true;
    why = "the PDF reader " + HelperPath() + " could not be started";
    stop();
    return false;
}

bool PdfHelper::hand(int fd, uint64_t maxMemory, std::string& why) {
    if (pid_ >= 0 && maxMemory_ != maxMemory) stop();
    // One that ended since its last document is started again.
    if (pid_ >= 0 && pdftext::HandOverFile(socket_, fd)) return true;
    stop();
    if (!startHelper(maxMemory, why)) return false;
    if (pdftext::HandOverFile(socket_, fd)) return true;
    why = "the PDF reader does not take a file";
    stop();
    return false;
}

void PdfHelper::documentEnded() {
    if (++documents_ >= kDocumentsPerHelper) stop();
}

int PdfHelper::reap() {
    int status = -1;
    if (pid_ >= 0) {
        pid_t got;
        do got = ::waitpid(pid_, &status, 0);
        while (got < 0 && errno == EINTR);
        if (got < 0) status = -1;
        pid_ = -1;
    }
    stop();
    return status;
}

void PdfHelper::stop() {
    if (pid_ >= 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
}

} // namespace engine::readers
