#pragma once
#include "engine/FileIdentity.h"
#include "engine/OutputFile.h"

#include <string>
#include <string_view>

namespace cli {

// A file the user names for a report beside the results ("-": standard output). It is
// opened before the search the way the results file is (written through as a shell's
// ">" would, locked, emptied only once the run writes it), and refused when it is the
// terms file or the results file, which it would overwrite.
class ReportFile {
public:
    // `role`: what the user knows the file as ("term report").
    explicit ReportFile(std::string role) : role_(std::move(role)) {}

    // False with error() set when it cannot be opened or is refused.
    bool open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results);
    // Empties it the first time; false with error() set when that fails.
    bool start();
    // Empties it (once), then writes all of `bytes`, which end at a line end; false with
    // error() set. A file the write stopped in (a full disk, a size limit) is cut back to
    // its last whole line, as the results file is.
    bool write(std::string_view bytes);

    const std::string& error() const { return error_; }
    // The reader of standard output went away while it was written.
    bool readerGone() const { return toStandardOutput_ && errorNumber_ == EPIPE; }
    // The file itself, which the search must not read; unknown unless a regular file.
    engine::FileIdentity identity() const { return file_.identity(); }

private:
    bool fail(int number);
    void CutBackToWholeLines(std::string_view bytes);

    std::string role_;
    engine::OutputFile file_;
    std::string error_;
    int errorNumber_ = 0;
    bool toStandardOutput_ = false;
    bool started_ = false;
    // Bytes written whole since start(): where the file ends when nothing failed.
    size_t whole_ = 0;
};

} // namespace cli
