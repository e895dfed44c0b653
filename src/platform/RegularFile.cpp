/*
 * Opens first and checks afterwards, on the descriptor rather than the path, then hands that same
 * descriptor to the QFile. Each refusal before that closes it.
 */
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OpenRegularFile(QFile& file, const QString& path, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        *why = QString::fromLocal8Bit(std::strerror(error));
        // Building the message may change errno, so the saved value is put back.
        errno = error;
        return false;
    }
    struct stat st {};
    // If fstat itself fails, st is still all zeros, so the second message is the one given.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = S_ISDIR(st.st_mode) ? QStringLiteral("It is a folder, not a file.")
                                   : QStringLiteral("It is not a regular file (a pipe, device or socket), so it "
                                                    "cannot be read as one.");
        errno = 0;
        return false;
    }
    // Reads of a regular file never wait anyway; the flag only had to keep open() from it.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle makes the QFile close the descriptor; until this succeeds it must be closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *why = file.errorString();
        return false;
    }
    return true;
}

} // namespace platform
