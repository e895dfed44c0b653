#include "RunAsNobody.h"

#include <cstdio>
#include <exception>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's status when its body threw; 126 as a shell gives it: the body never ran.
constexpr int kBodyThrew = 125;
constexpr int kNeverRan = 126;

// The body's status; an exception ends the child here, whatever it was.
[[noreturn]] void RunBody(const std::function<int()>& body) {
    try {
        _exit(body());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "the body run as nobody threw: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "the body run as nobody threw\n");
    }
    _exit(kBodyThrew);
}

} // namespace

std::optional<int> RunAsNobody(const std::function<int()>& body) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(kNeverRan);
        RunBody(body);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == kNeverRan) return std::nullopt;
    if (WEXITSTATUS(status) == kBodyThrew) throw std::runtime_error("the body run as user 'nobody' threw");
    return WEXITSTATUS(status);
}
