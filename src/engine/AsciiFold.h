#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Copies text, writing each character outside ASCII whose upper case is an ASCII letter
// (dotless ı, long ſ) as that letter; every other byte stays as it is. A caseless scan of
// ASCII terms over this text finds what a scan of the keyed text finds: a match there is
// made of ASCII letters and these characters only, and everything else differs from any
// ASCII letter either way. Far cheaper than keying a binary file, where nearly every
// byte is escaped. Stops before such a character cut off by the end of the buffer
// unless `atEnd`; returns the bytes consumed.
size_t FoldToAsciiLetters(const uint8_t* data, size_t size, bool atEnd, std::string& out);

} // namespace engine
