#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes a file piece by piece, yet replaces the old one only once it is whole: the
// pieces go to a temporary file in the same folder, which commit() flushes to disk
// and renames over the target. Until then, and for ever when commit() is not called
// or fails, the old file stays as it was and the temporary file is removed. A
// symbolic link is kept: its target is replaced.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file; false when it cannot be, or the target is not a file.
    bool open();
    // The temporary file's descriptor, -1 before open().
    int fd() const { return m_fd; }
    // False with errno set when the system refused; the file is then never committed.
    bool write(const char* data, qsizetype size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Puts the file in place of the old one; false when anything failed on the way.
    bool commit();
    // Drops what was written: the old file stays.
    void discard();

private:
    QString m_path;
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_failed = false;
};

} // namespace platform
