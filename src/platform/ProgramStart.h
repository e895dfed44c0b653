#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>

namespace platform {

// Starts `program` (a path, or a name looked up on PATH) with `arguments` and does
// not wait for it. Program and arguments are handed over as exactly these bytes, one
// argv entry each, never through a shell: a file name that is not valid UTF-8 reaches
// the program as it is on disk. True when the program was started; it is nobody's
// child afterwards, so it outlives this program and leaves no zombie.
bool StartProgram(const QByteArray& program, const QList<QByteArray>& arguments);

// Opens `address` (a web page, or a file:// URL) with the desktop's opener, xdg-open.
// The opener is given `patience` to fail: it counts as opened when it exits
// successfully or is still running by then, and as not opened when it cannot be
// started or exits with a failure in that time. Only repaints run while it waits.
bool OpenWithDesktop(const QUrl& address, std::chrono::milliseconds patience = std::chrono::seconds(3));

// The file:// URL of the local file `path`, every byte kept: bytes that are not
// plain ASCII are written as %XX.
QUrl FileUrl(const QByteArray& path);

} // namespace platform
