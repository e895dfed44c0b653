#pragma once

#include <QString>

#include <chrono>
#include <optional>

// How long a PCM wave file plays, read from its RIFF header: the data chunk's size
// divided by the format chunk's bytes per second. The sound player uses it to bound
// its wait, so a sound that never reports its end cannot hold the program.
// Nothing when the file is missing or not a wave file with both chunks.
std::optional<std::chrono::milliseconds> WaveDuration(const QString& path);
