#include "NeverRead.h"

namespace engine {

std::vector<FileIdentity> NeverReadFiles(const OwnFiles& own, const FileIdentity& results) {
    std::vector<FileIdentity> files;
    const auto add = [&files](const FileIdentity& file) {
        if (file.known()) files.push_back(file);
    };
    // Inside the searched tree, the results file would otherwise be read while written.
    add(results);
    for (const FileIdentity& file : own.open) add(file);
    for (const std::string& path : own.paths) add(FileIdentity::OfRegularFile(path));
    return files;
}

} // namespace engine
