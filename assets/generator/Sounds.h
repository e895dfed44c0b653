#pragma once

#include <cstdint>
#include <vector>

// The two short sounds of the program, synthesised from plain sine waves and a
// seeded noise burst so that every run of the generator writes the same bytes.
namespace assetgen {

// A mono 16-bit PCM sound ready to be written as a WAV file.
struct Sound {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
};

// The "arrived" click: a short knock with a falling pitch, about 90 ms.
Sound MakeClickSound();

// The "leaving" chime: two soft rising tones, about 320 ms.
Sound MakeMessageSound();

// The bytes of a RIFF/WAVE file (PCM, 16 bit, mono) holding the sound.
std::vector<std::uint8_t> WaveFileBytes(const Sound& sound);

} // namespace assetgen
