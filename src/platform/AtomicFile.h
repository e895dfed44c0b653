#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at `path` with `data` so that a crash, a full disk or a failed
// write never leaves a truncated file: the data goes to a temporary file in the same
// folder, is flushed to disk, then renamed over the target. On any failure the old
// file stays as it was and false is returned. A symbolic link is kept: its target is
// replaced.
bool WriteFileAtomically(const QString& path, const QByteArray& data);

} // namespace platform
