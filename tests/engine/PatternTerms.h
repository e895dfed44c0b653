#pragma once
#include <string>
#include <vector>

// Patterns and texts that the fast engine and the reference's backtracking engine read
// alike, shared by the differential test and the search fuzzer.
namespace pattern_terms {

// Pieces of text: valid UTF-8 whose case both matchers fold alike (no characters that
// fold to two), and no character a pattern would have to escape but `-`.
const std::vector<std::string>& Pieces();

// How many ways Made() knows of making a pattern.
constexpr unsigned kWays = 10;

// A pattern made of a piece of the text, the `way`-th of kWays: a class, a repetition,
// any character, an alternative with `other`, or an anchor in place of some of it, so
// that it matches that piece and more; or the piece as it is.
std::string Made(unsigned way, const std::string& piece, const std::string& other);

} // namespace pattern_terms
