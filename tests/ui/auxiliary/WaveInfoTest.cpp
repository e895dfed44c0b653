/*
 * Builds small wave files byte by byte and checks the milliseconds that WaveDuration reads from
 * them. The helpers nest: Format makes the body of a format chunk, Chunk puts a tag and a size
 * before a body, and Riff wraps the chunks into a file. Each table case is written to a temporary
 * folder and must give its duration or no value. The last tests take a path that does not exist
 * and the sounds in TRAWLIX_SOUND_DIR.
 */
#include "ui/auxiliary/WaveInfo.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Lowest byte first: 44100 is 0xAC44, so four bytes give 44 AC 00 00.
QByteArray LittleEndian(std::uint32_t value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// The size leaves out the padding byte that follows an odd body. The 7 byte LIST body is stored
// with size 7 but takes 16 bytes: 8 of header, 7 of body, 1 of padding.
QByteArray Chunk(const char* tag, const QByteArray& body) {
    QByteArray out(tag, 4);
    out += LittleEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0) out.append('\0');
    return out;
}

// 16 bytes for PCM, one channel, 2 bytes per sample frame and 16 bits. The byte rate is passed
// separately, so a case can set it to 0.
QByteArray Format(std::uint32_t rate, std::uint32_t bytesPerSecond) {
    return LittleEndian(1, 2) + LittleEndian(1, 2) + LittleEndian(rate, 4) + LittleEndian(bytesPerSecond, 4) +
           LittleEndian(2, 2) + LittleEndian(16, 2);
}

QByteArray Riff(const QByteArray& chunks) {
    // The 4 counts the "WAVE" tag; the first 8 bytes are not part of the size.
    return QByteArrayLiteral("RIFF") + LittleEndian(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

struct WaveCase {
    std::string name;
    QByteArray bytes;
    long long expectedMs; // -1: no duration
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << c.name;
}

class WaveDurationTest : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveDurationTest, ReadsTheLengthOrRefuses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closed first, so that all bytes are on disk when the path is read.
    file.close();

    const auto duration = WaveDuration(path);
    if (GetParam().expectedMs < 0) {
        EXPECT_FALSE(duration.has_value());
    } else {
        ASSERT_TRUE(duration.has_value());
        EXPECT_EQ(duration->count(), GetParam().expectedMs);
    }
}

const QByteArray kTenthOfASecond(4410, '\0'); // 22050 Hz, 16 bit mono: 44100 bytes per second

// The oversized data chunk claims 4294967295 bytes, about 27 hours at 44100 a second. The expected
// 100 ms comes from the 4410 bytes really present.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveDurationTest,
    ::testing::Values(
        WaveCase{"PlainPcm", Riff(Chunk("fmt ", Format(22050, 44100)) + Chunk("data", kTenthOfASecond)), 100},
        WaveCase{"OtherChunksSkipped",
                 Riff(Chunk("LIST", QByteArray(7, 'x')) + Chunk("fmt ", Format(22050, 44100)) +
                      Chunk("fact", QByteArray(4, '\0')) + Chunk("data", kTenthOfASecond)),
                 100},
        WaveCase{"DataBeforeFormat", Riff(Chunk("data", kTenthOfASecond) + Chunk("fmt ", Format(22050, 44100))), 100},
        WaveCase{"DataSizeClaimsMoreThanTheFileHolds",
                 Riff(Chunk("fmt ", Format(22050, 44100)) + QByteArrayLiteral("data") + LittleEndian(0xFFFFFFFFu, 4) +
                      kTenthOfASecond),
                 100},
        WaveCase{"NoDataChunk", Riff(Chunk("fmt ", Format(22050, 44100))), -1},
        WaveCase{"ZeroByteRate", Riff(Chunk("fmt ", Format(22050, 0)) + Chunk("data", kTenthOfASecond)), -1},
        WaveCase{"TruncatedFormat", Riff(QByteArrayLiteral("fmt ") + LittleEndian(16, 4) + "abc"), -1},
        WaveCase{"NotAWaveFile", QByteArrayLiteral("ID3\x03 this is an mp3, honestly"), -1},
        WaveCase{"EmptyFile", QByteArray(), -1}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.name; });

TEST(WaveDuration, MissingFileHasNoDuration) {
    EXPECT_FALSE(WaveDuration(QStringLiteral("/nonexistent/sound.wav")).has_value());
}

TEST(WaveDuration, ShippedSoundsAreShort) {
    // Both play synchronously and hold the window while they do.
    for (const char* name : {"ClickBg.wav", "message2.wav"}) {
        const auto duration = WaveDuration(QStringLiteral(TRAWLIX_SOUND_DIR "/") + QLatin1String(name));
        // Ends the test if there is no value, since the lines below dereference it.
        ASSERT_TRUE(duration.has_value()) << name;
        EXPECT_GT(duration->count(), 30) << name;
        EXPECT_LT(duration->count(), 500) << name;
    }
}

} // namespace
