/*
 * Computes two short sounds sample by sample and packs a sound into the bytes of a WAV file. Each
 * generator adds up decaying sine waves, the click also noise, multiplies the sum by Envelope and
 * converts it with ToSample. WaveFileBytes then writes the header and samples through the
 * little-endian helper, whatever the byte order of the machine. No state is kept between calls,
 * and the noise starts from a fixed seed.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr int kRate = 22050;

// Clamping comes before the conversion so that a loud sum flattens instead of overflowing 16 bits:
// 0.5 gives 16000, and 1.5 gives 32000, the same as 1.0.
std::int16_t ToSample(double value) {
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0));
}

// A short linear fade at both ends keeps the speaker from popping.
double Envelope(int index, int count, int fadeSamples) {
    // With a fade of 40, index 0 gives 0, index 20 gives 0.5, and index 40 onwards gives 1 until
    // the closing fade, which reaches 0 on the last sample. fadeSamples must not be zero.
    const double in = std::min(1.0, index / static_cast<double>(fadeSamples));
    const double out = std::min(1.0, (count - 1 - index) / static_cast<double>(fadeSamples));
    return std::min(in, out);
}

// Writes the lowest byte first: 22050 is 0x5622, so two bytes come out as 22 56. At most 4 bytes
// may be asked for, as a larger shift would exceed the 32-bit value.
void AppendLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu));
}

// The array size accepts only a literal of four characters plus its terminator, which is not
// written. That is why "fmt " carries a space.
void AppendTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

Sound MakeClickSound() {
    Sound sound;
    sound.sampleRate = kRate;
    // Multiplying before dividing keeps the precision: 1984500 / 1000 gives 1984 samples.
    const int count = kRate * 90 / 1000;
    std::uint32_t noiseState = 20240611u;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = i / static_cast<double>(kRate);
        // Pitch glides from 1400 Hz down to 600 Hz: reads as a wooden knock.
        const double frequency = 600.0 + 800.0 * std::exp(-t * 60.0);
        // The phase is accumulated because the frequency changes with each sample; multiplying the
        // current frequency by t would bend the pitch glide.
        phase += 2.0 * std::numbers::pi * frequency / kRate;
        noiseState = noiseState * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 16777215, map to the range from -1 to just below 1.
        const double noise = (static_cast<double>(noiseState >> 8) / 8388608.0) - 1.0;
        const double tone = std::sin(phase) * std::exp(-t * 45.0);
        // The noise dies away far faster than the tone, so it is heard only as the attack of the
        // knock.
        const double burst = noise * std::exp(-t * 400.0) * 0.35;
        sound.samples.push_back(ToSample((tone * 0.7 + burst) * Envelope(i, count, 40)));
    }
    return sound;
}

Sound MakeMessageSound() {
    Sound sound;
    sound.sampleRate = kRate;
    const int count = kRate * 320 / 1000;
    const int secondStart = kRate * 110 / 1000;
    for (int i = 0; i < count; ++i) {
        const double t = i / static_cast<double>(kRate);
        const double first = std::sin(2.0 * std::numbers::pi * 784.0 * t) * std::exp(-t * 14.0);
        double second = 0.0;
        if (i >= secondStart) {
            // The second tone has its own clock, so it starts at phase zero and full strength 110
            // ms in, while the first is still fading.
            const double u = (i - secondStart) / static_cast<double>(kRate);
            second = std::sin(2.0 * std::numbers::pi * 1175.0 * u) * std::exp(-u * 11.0);
            // A quiet octave above gives the second tone a bell-like edge.
            second += 0.2 * std::sin(2.0 * std::numbers::pi * 2350.0 * u) * std::exp(-u * 20.0);
        }
        // Even if all peaks met, the sum would be 0.45 + 0.45 * 1.2 = 0.99, so the clamp never
        // cuts this sound.
        sound.samples.push_back(ToSample((first * 0.45 + second * 0.45) * Envelope(i, count, 60)));
    }
    return sound;
}

std::vector<std::uint8_t> WaveFileBytes(const Sound& sound) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    AppendTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. The click's
    // 1984 samples make 3968 data bytes, so 4004 is written here.
    AppendLittleEndian(out, 36 + dataBytes, 4);
    AppendTag(out, "WAVE");
    AppendTag(out, "fmt ");
    AppendLittleEndian(out, 16, 4); // fmt chunk size
    AppendLittleEndian(out, 1, 2);  // PCM
    AppendLittleEndian(out, 1, 2);  // mono
    AppendLittleEndian(out, static_cast<std::uint32_t>(sound.sampleRate), 4);
    AppendLittleEndian(out, static_cast<std::uint32_t>(sound.sampleRate * 2), 4); // bytes per second
    AppendLittleEndian(out, 2, 2);                                                // block align
    AppendLittleEndian(out, 16, 2);                                               // bits per sample
    AppendTag(out, "data");
    AppendLittleEndian(out, dataBytes, 4);
    // The cast keeps the two's complement bits of negative samples: -2 becomes 0xFFFE and is
    // stored as FE FF.
    for (const std::int16_t sample : sound.samples) AppendLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

} // namespace assetgen
