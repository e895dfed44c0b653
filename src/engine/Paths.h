#pragma once
#include <string>
#include <string_view>

namespace engine {

// The path line of a results entry: folder, one "/", name, with every run of "/"
// reduced to one, so a root folder or a folder given with a trailing "/" both work.
std::string JoinPath(std::string_view folder, std::string_view name);

// A folder path with exactly one trailing "/".
std::string WithTrailingSlash(std::string folder);

} // namespace engine
