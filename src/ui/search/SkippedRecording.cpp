#include "SkippedRecording.h"

#include <QFile>

#include <sys/stat.h>

SkippedRecording::SkippedRecording(const QString& path) : m_path(path), m_file(path) {
    if (!m_file.open()) return;
    m_writer = std::make_unique<engine::SkipListWriter>(
        [this](std::string_view bytes) { return m_file.write(bytes.data(), static_cast<qsizetype>(bytes.size())); });
}

engine::FileIdentity SkippedRecording::Identity() const {
    struct stat st {};
    if (m_file.fd() < 0 || fstat(m_file.fd(), &st) != 0) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool SkippedRecording::End(bool resultsReplaced) {
    if (!resultsReplaced) {
        m_file.discard();
        return true;
    }
    // Dated when put in place, not at its last line: it tells about the results as they ended.
    if (m_writer && m_writer->flush() && ::futimens(m_file.fd(), nullptr) == 0 && m_file.commit()) return true;
    m_file.discard();
    QFile::remove(m_path);
    return false;
}
