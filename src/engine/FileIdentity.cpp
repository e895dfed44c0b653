/*
 * Reads device and inode through stat; a failure or a non-regular file yields the unknown
 * identity.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace engine {

FileIdentity FileIdentity::OfRegularFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

} // namespace engine
