#pragma once
#include <string>
#include <string_view>

namespace engine {

// The path line of a results entry: folder, one "/", name, with every run of "/"
// reduced to one, so a root folder or a folder given with a trailing "/" both work.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path line of a text inside a file (a document's, an archive member's): the
// file's path, "/", the member's path in it; the file's own text ("") has the file's.
std::string MemberPath(const std::string& file, const std::string& member);

// A folder path with exactly one trailing "/".
std::string WithTrailingSlash(std::string folder);

} // namespace engine
