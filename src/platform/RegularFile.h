#pragma once

#include <QFile>
#include <QString>

namespace platform {

// Opens `path` into `file` for reading, as a file the user picked must be opened: a
// FIFO would block the window until some other program writes into it, and a device
// or socket never ends, so only a regular file (or a link to one) is let through. The
// check is made on the open file, without waiting: a name swapped after the check can
// do no harm. False when the file cannot be opened; `why` then says so in words, and
// errno holds the system's reason, or 0 when the file is of the wrong kind.
bool OpenRegularFile(QFile& file, const QString& path, QString* why);

} // namespace platform
