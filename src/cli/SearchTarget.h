#pragma once
#include <string>

namespace cli {

// What one path of the command line points the search at: a folder as it is, a file
// as its folder holding just it.
struct SearchTarget {
    std::string folder;
    std::string onlyFile; // empty for a folder
};

// Aims `target` at `path` (absolute). Empty, or why the path cannot be searched: it
// does not exist, cannot be looked at, or is neither a file nor a folder.
std::string AimAt(const std::string& path, SearchTarget& target);

} // namespace cli
