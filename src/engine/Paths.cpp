/*
 * Builds paths purely as text, without consulting the file system.
 */
#include "Paths.h"

#include "CaseKey.h"

namespace engine {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append("/").append(name);
    // Folder "/" and name "a" join to "//a", which becomes "/a" here.
    return ReplaceAll(std::move(path), "//", "/");
}

std::string WithTrailingSlash(std::string folder) {
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string MemberPath(const std::string& file, const std::string& member) {
    return member.empty() ? file : file + "/" + member;
}

} // namespace engine
