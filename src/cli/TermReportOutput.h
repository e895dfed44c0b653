#pragma once
#include "ReportFile.h"

#include <string>

namespace engine {
class TermReport;
}

namespace cli {

// Where --term-report goes: a report file, written whole once the search has ended.
class TermReportOutput {
public:
    // Opens `path` ("-": standard output). Refuses the terms file and the results
    // file, which the report would overwrite. False with error() set.
    bool open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results) {
        return file_.open(path, terms, results);
    }
    // Writes the whole report; false with error() set when a write failed.
    bool write(const engine::TermReport& report);
    const std::string& error() const { return file_.error(); }
    // A write failed because the reader of standard output went away.
    bool readerGone() const { return file_.readerGone(); }
    // The file written to, when it is a regular file; unknown otherwise.
    engine::FileIdentity identity() const { return file_.identity(); }

private:
    ReportFile file_{"term report"};
};

} // namespace cli
