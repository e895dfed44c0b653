#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine::readers {

// Where each member of a zip lies, from one read of its central directory, so that a
// document's parts are opened where they are instead of by walking the zip from its
// start for each (quadratic in a slide show of thousands of slides). Zips this does
// not cover (zip64, no directory, multi-disk) leave it unusable; the caller then walks
// the zip with libarchive.
class ZipIndex {
public:
    struct Entry {
        uint64_t headerAt = 0; // the member's local header
        uint64_t packedSize = 0;
        uint16_t method = 0; // 0 stored, 8 deflated
        bool encrypted = false;
    };

    // Reads the directory of the zip in `fd` (kept open by the caller).
    explicit ZipIndex(int fd);

    bool usable() const { return usable_; }
    // The member called `name`, or nullptr.
    const Entry* find(const std::string& name) const;

private:
    bool read(int fd);

    std::map<std::string, Entry> entries_;
    bool usable_ = false;
};

} // namespace engine::readers
