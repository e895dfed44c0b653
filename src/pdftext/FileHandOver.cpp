#include "FileHandOver.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace pdftext {
namespace {

// The one byte of a hand-over and the room beside it for one descriptor.
struct HandOver {
    HandOver() {
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
    }
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    char byte = 0;
    iovec io{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
};

} // namespace

bool HandOverFile(int socket, int fd) {
    HandOver handOver;
    cmsghdr* c = CMSG_FIRSTHDR(&handOver.msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof fd);
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    ssize_t sent;
    // An end that died meanwhile must not end this one with SIGPIPE.
    do sent = ::sendmsg(socket, &handOver.msg, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == 1;
}

int TakeHandedFile(int socket) {
    HandOver handOver;
    ssize_t got;
    do got = ::recvmsg(socket, &handOver.msg, MSG_CMSG_CLOEXEC);
    while (got < 0 && errno == EINTR);
    const cmsghdr* c = got == 1 ? CMSG_FIRSTHDR(&handOver.msg) : nullptr;
    if (!c || c->cmsg_type != SCM_RIGHTS) return -1;
    int fd;
    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
    return fd;
}

} // namespace pdftext
