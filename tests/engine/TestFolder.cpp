/*
 * Gives tests a private directory to work in and helpers to fill it and read files back. The
 * constructor makes the directory and keeps its path, and write and mkdir resolve their relative
 * names against that path. The destructor first restores folder permissions, then deletes the
 * tree, ignoring errors.
 */
#include "TestFolder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TestFolder::TestFolder() : TestFolder(std::filesystem::temp_directory_path().string()) {}

TestFolder::TestFolder(const std::string& base) {
    std::string tmpl = (std::filesystem::path(base) / "trawlix-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and path_ can be taken
    // only afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TestFolder::~TestFolder() {
    std::error_code ec;
    // Give back permissions a test took away, so the folder can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Done before the increment, which is what opens the subfolder. Links are skipped because
        // chmod would follow them out of the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
    }
    chmod(path_.c_str(), 0755);
    std::filesystem::remove_all(path_, ec);
}

std::string TestFolder::write(const std::string& relative, std::string_view content) const {
    const std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(content.data(), std::streamsize(content.size()));
    return p.string();
}

std::string TestFolder::mkdir(const std::string& relative) const {
    const std::filesystem::path p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p);
    return p.string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
