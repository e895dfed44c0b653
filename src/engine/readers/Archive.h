#pragma once
#include "Trouble.h"

#include <string>
#include <sys/types.h>

struct archive;
struct archive_entry;

namespace engine::readers {

// One pass over the members of a zip, 7z or tar file, or over the one member of a
// compressed single file (gz, bz2, xz, zst), through libarchive. Only the formats and
// filters we search are enabled, which keeps the parsers that see hostile input few.
class Archive {
public:
    // What a file is opened as: any container we search (zip, 7z, tar, or a compressed
    // single file as one member), only a compressed single file's one member, or only a
    // compressed tar.
    enum class Shape { Any, Compressed, CompressedTar };

    // Reads the open file `fd` from its start; the caller keeps it open and closes it.
    explicit Archive(int fd, Shape shape = Shape::Any);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Moves to the next member; false at the end or on an error (see error()).
    bool next();
    // The member's path inside the archive, as stored (a label only, never a place
    // to write to).
    std::string path() const;
    bool isRegularFile() const;
    bool isEncrypted() const;
    // A compressed single file: its member is the file's own text and has no name.
    bool isSingleFile() const;

    // Reads the current member's data; 0 at its end, -1 on an error.
    ssize_t readData(char* buf, size_t n);

    // Why the last step failed; empty when nothing failed.
    const std::string& error() const { return error_; }
    // What kind of failure error() is: encrypted data, or damage.
    Cause errorCause() const;

private:
    void setError(const char* fallback);
    // Records a failure nothing can follow.
    void fail(std::string why) {
        error_ = std::move(why);
        fatal_ = true;
    }
    void openFailed();

    struct archive* a_ = nullptr;
    struct archive_entry* entry_ = nullptr;
    std::string error_;
    bool empty_ = false; // a compressed file of nothing
    bool fatal_ = false; // no further member can be found
};

} // namespace engine::readers
