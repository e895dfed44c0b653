#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Line ends, found sixteen bytes at a time: the search runs over every byte of every
// file with found text on, so this must cost next to nothing beside the matcher. Every
// reader of lines (the terms box, settings, the viewer) splits them the same way.
namespace engine {

// Counts line ends in a buffer: CR, LF, and CR LF as one. `prevCR` carries whether the
// byte before the buffer was a CR, and is left saying whether its last byte is one.
uint64_t CountLineEnds(const uint8_t* p, size_t n, bool& prevCR);

// Index of the first CR or LF in the buffer, or n.
size_t FindLineEnd(const uint8_t* p, size_t n);

// Splits text into lines ending at CR, LF or CR LF; a final line without an end counts.
std::vector<std::string_view> SplitLines(std::string_view text);

// Where each line of SplitLines begins, found in one pass over the whole buffer (in
// pieces side by side when it is large): a results file of a million lines is indexed
// without a call per line.
std::vector<size_t> LineStarts(const uint8_t* p, size_t n);

// One piece of LineStarts, so pieces of a large buffer of `n` bytes can be indexed
// side by side: where a line begins after each line end at [from, to). `out` has room
// for as many as CountLineEnds counts there (given whether p[from - 1] is a CR).
void WriteLineStartsIn(const uint8_t* p, size_t n, size_t from, size_t to, size_t* out);

} // namespace engine
