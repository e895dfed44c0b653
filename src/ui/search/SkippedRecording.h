#pragma once

#include "engine/FileIdentity.h"
#include "engine/SkipListWriter.h"
#include "platform/AtomicFileWriter.h"

#include <QString>

#include <memory>

// The list of what a window search leaves out, streamed as the search goes into a
// temporary file beside its place, so a tree of a million unreadable files costs no
// memory, and put in place only when the search ends: the viewer never sees half a list.
// Made on the window's thread, fed on the search's, ended on the window's.
class SkippedRecording {
public:
    explicit SkippedRecording(const QString& path);

    // Where the search reports; null when no list can be written there.
    engine::SkipSink* Sink() { return m_writer.get(); }
    // The temporary file, which the search must not read.
    engine::FileIdentity Identity() const;
    // `resultsReplaced`: the run started its results file anew, and its list replaces
    // the old one, or, when it cannot be saved, the old one is removed; otherwise the
    // old one stays, as the old results do. False when the run's list could not be saved.
    bool End(bool resultsReplaced);

private:
    QString m_path;
    platform::AtomicFileWriter m_file;
    std::unique_ptr<engine::SkipListWriter> m_writer;
};
