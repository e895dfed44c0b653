#include "SkippedRecording.h"

#include <sys/stat.h>

SkippedRecording::SkippedRecording(const QString& path) : m_file(path) {
    if (!m_file.open()) return;
    m_writer = std::make_unique<engine::SkipListWriter>(
        [this](std::string_view bytes) { return m_file.write(bytes.data(), static_cast<qsizetype>(bytes.size())); });
}

engine::FileIdentity SkippedRecording::Identity() const {
    struct stat st {};
    if (m_file.fd() < 0 || fstat(m_file.fd(), &st) != 0) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

bool SkippedRecording::End(bool searched) {
    if (!m_writer) return false;
    if (searched && m_writer->flush()) return m_file.commit();
    m_file.discard();
    return false;
}
