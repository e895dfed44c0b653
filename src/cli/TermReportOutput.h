#pragma once
#include "engine/FileIdentity.h"
#include "engine/OutputFile.h"

#include <string>

namespace engine {
class TermReport;
}

namespace cli {

// Where --term-report goes: a file opened before the search, as the results file is
// (written through as a shell's ">" would, locked, emptied only when written), or
// standard output.
class TermReportOutput {
public:
    // Opens `path` ("-": standard output). Refuses the terms file and the results
    // file, which the report would overwrite. False with error() set.
    bool open(const std::string& path, const engine::OutputFile& results, const engine::FileIdentity& termsFile);
    // Writes the whole report; false with error() set when a write failed.
    bool write(const engine::TermReport& report);

    const std::string& error() const { return error_; }
    // The failed write's error number (EPIPE: the reader of standard output left).
    int errorNumber() const { return errorNumber_; }
    bool toStandardOutput() const { return toStandardOutput_; }
    // The file written to, when it is a regular file; unknown otherwise.
    engine::FileIdentity identity() const { return file_.identity(); }

private:
    engine::OutputFile file_;
    std::string error_;
    int errorNumber_ = 0;
    bool toStandardOutput_ = false;
};

} // namespace cli
