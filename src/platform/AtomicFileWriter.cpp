/*
 * Builds the new content in a uniquely named temporary file beside the target and swaps it in with
 * a rename. open() settles the target and the permissions, write() appends, and commit() flushes,
 * closes and renames. A failed write is remembered, so a later commit() only cleans up. A valid
 * m_fd means a temporary file is pending, which discard(), also run by the destructor, removes.
 */
#include "AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const QByteArray& folder) {
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path) : m_path(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

bool AtomicFileWriter::open() {
    discard();
    m_failed = false;
    QString target = m_path;
    const QFileInfo info(m_path);
    // Renaming over a link would replace the link itself, so the file it points to becomes the
    // target.
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (!linked.isEmpty()) target = linked;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile()) return false;

    m_target = QFile::encodeName(targetInfo.absoluteFilePath());
    m_temp = m_target + ".XXXXXX";
    // mkostemp fills in the six X characters in place, so m_temp then holds the real name.
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) return false;

    // A replaced file keeps its permissions; a new one gets the usual 0666 & ~umask.
    struct stat st {};
    if (::stat(m_target.constData(), &st) == 0) {
        ::fchmod(m_fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    return true;
}

bool AtomicFileWriter::write(const char* data, qsizetype size) {
    if (m_fd < 0 || m_failed) return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the caller.
            if (n == 0) errno = EIO;
            m_failed = true;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool AtomicFileWriter::commit() {
    if (m_fd < 0) return false;
    bool ok = !m_failed && ::fsync(m_fd) == 0;
    ok = (::close(m_fd) == 0) && ok;
    // Cleared on success too, or discard() would close a descriptor number that may since belong
    // to another file.
    m_fd = -1;
    if (ok) ok = ::rename(m_temp.constData(), m_target.constData()) == 0;
    if (!ok) {
        ::unlink(m_temp.constData());
        return false;
    }
    SyncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(m_target)).absolutePath()));
    return true;
}

void AtomicFileWriter::discard() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_temp.constData());
}

} // namespace platform
