/*
 * Looks up what a path is and aims the search accordingly: a folder is taken whole, a regular file
 * is split into its folder and its name, and anything else is answered with the reason.
 */
#include "SearchTarget.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

namespace cli {
namespace {

// What a path that can be neither searched as a folder nor as a file is.
std::string_view KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

} // namespace

std::string AimAt(const std::string& path, SearchTarget& target) {
    struct stat st {};
    // stat() follows links, so a link to a folder counts as a folder.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? path + " does not exist" : path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) {
        target = {path, {}};
        return {};
    }
    if (!S_ISREG(st.st_mode)) return path + " is " + std::string(KindOf(st.st_mode)) + ", neither a file nor a folder";
    const size_t slash = path.rfind('/');
    // "/d/a.txt" gives "/d" and "a.txt"; for "/a.txt" the part before the slash is empty, hence
    // "/".
    target = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
    return {};
}

} // namespace cli
