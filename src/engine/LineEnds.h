#pragma once
#include <cstddef>
#include <cstdint>

// The two scans every line reader of the search needs, sixteen bytes at a time: they
// run over every byte of every file with found text on, so they must cost next to
// nothing beside the matcher.
namespace engine {

// Counts line ends in a buffer: CR, LF, and CR LF as one. `prevCR` carries whether the
// byte before the buffer was a CR, and is left saying whether its last byte is one.
uint64_t CountLineEnds(const uint8_t* p, size_t n, bool& prevCR);

// Index of the first CR or LF in the buffer, or n.
size_t FindLineEnd(const uint8_t* p, size_t n);

} // namespace engine
