/*
 * Walks the chunks of a RIFF file until it has both the byte rate and the size of the sound data,
 * then divides one by the other. The two chunks may come in either order.
 */
#include "WaveInfo.h"

#include <QFile>

#include <algorithm>
#include <cstdint>

namespace {

std::uint32_t ReadLittleEndian32(const char* bytes) {
    std::uint32_t value = 0;
    // Goes from the highest byte down; the unsigned cast keeps bytes from 0x80 up from being
    // sign-extended.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

} // namespace

std::optional<std::chrono::milliseconds> WaveDuration(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") return std::nullopt;

    std::optional<std::uint32_t> bytesPerSecond;
    std::optional<std::uint32_t> dataBytes;
    // Chunks other than "fmt " and "data" (lists, cues, facts) are skipped by their size.
    while (!bytesPerSecond || !dataBytes) {
        const QByteArray header = file.read(8);
        if (header.size() != 8) return std::nullopt;
        const std::uint32_t size = ReadLittleEndian32(header.constData() + 4);
        // Chunks are padded to an even length, so a size of 5 moves on by 6 bytes.
        const qint64 next = file.pos() + size + (size & 1u);
        if (header.startsWith("fmt ")) {
            const QByteArray format = file.read(16);
            if (format.size() != 16) return std::nullopt;
            bytesPerSecond = ReadLittleEndian32(format.constData() + 8);
        } else if (header.startsWith("data")) {
            // A header written by a streaming recorder may claim more than the file holds.
            dataBytes = static_cast<std::uint32_t>(std::min<qint64>(size, file.size() - file.pos()));
        }
        if (!file.seek(next) && !(bytesPerSecond && dataBytes)) return std::nullopt;
    }
    if (*bytesPerSecond == 0) return std::nullopt;
    // Widened before multiplying, since 32 bits would overflow beyond about 4 MB; 176400 bytes at
    // 88200 per second give 2000 ms.
    return std::chrono::milliseconds(static_cast<std::int64_t>(*dataBytes) * 1000 / *bytesPerSecond);
}
