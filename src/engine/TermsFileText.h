#pragma once
#include "FileIdentity.h"

#include <string>

namespace engine {

// The text of a terms file as UTF-8: a UTF-8 byte order mark is dropped, and a file
// that starts with a UTF-16 byte order mark (either byte order) is converted. Any
// other file is taken byte for byte. Broken UTF-16 (a lone surrogate, an odd last
// byte) becomes U+FFFD.
std::string DecodeTermsBytes(std::string bytes);

// A terms file read whole and decoded; "-" reads standard input.
struct TermsFileText {
    bool read = false;
    std::string text;
    FileIdentity identity; // known when it is a regular file
    std::string error;     // "PATH: the system's reason" when it could not be read
};
TermsFileText ReadTermsFile(const std::string& path);

} // namespace engine
