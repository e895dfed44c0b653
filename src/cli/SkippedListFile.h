#pragma once
#include "ReportFile.h"

#include "engine/SkipListWriter.h"

#include <memory>
#include <string>

namespace cli {

// The file --skipped names, where the list of what the search left out goes: a report
// file emptied at its first line, or at the end of a run that searched something.
class SkippedListFile {
public:
    // Opens it; false with error() set when it cannot be opened, or when it is the
    // terms file or the results file (which it would overwrite).
    bool open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results);
    // Where the search reports what it leaves out.
    engine::SkipSink* sink() { return writer_.get(); }
    // The file itself, which the search must not read.
    engine::FileIdentity identity() const { return file_.identity(); }
    // Writes out what is left; `searched`: the run got as far as searching, so the
    // list is emptied even when nothing was left out. False when a write failed.
    bool finish(bool searched);
    // Why the list could not be opened or written whole.
    const std::string& error() const { return file_.error(); }
    // A write failed because the reader of standard output went away.
    bool readerGone() const { return file_.readerGone(); }

private:
    ReportFile file_{"skipped list"};
    std::unique_ptr<engine::SkipListWriter> writer_;
};

} // namespace cli
