#pragma once
#include "engine/FileIdentity.h"
#include "engine/OutputFile.h"
#include "engine/SkipListWriter.h"

#include <memory>
#include <string>

namespace cli {

// The file --skipped names, where the list of what the search left out goes: opened
// the way the results file is (as a shell's ">" opens it), "-" for standard output.
// Emptied at its first line, or at the end of a run that searched something.
class SkippedListFile {
public:
    // Opens it; false with `error` set when it cannot be opened, or when it is the
    // terms file or the results file (which it would overwrite).
    bool open(const std::string& path, engine::FileIdentity terms, engine::FileIdentity results, std::string& error);

    // Where the search reports what it leaves out.
    engine::SkipSink* sink() { return writer_.get(); }
    // The file itself, which the search must not read.
    engine::FileIdentity identity() const { return file_.identity(); }

    // Writes out what is left; `searched`: the run got as far as searching, so the
    // list is emptied even when nothing was left out. False when a write failed.
    bool finish(bool searched);
    // Why the list could not be written whole.
    std::string error() const;
    // A write failed because the reader of standard output went away.
    bool readerGone() const;

private:
    bool startOnce();

    std::string path_;
    engine::OutputFile file_;
    std::unique_ptr<engine::SkipListWriter> writer_;
    bool started_ = false;
    int startError_ = 0;
};

} // namespace cli
