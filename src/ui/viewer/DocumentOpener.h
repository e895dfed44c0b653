#pragma once

#include "ProgramCall.h"

#include <QString>

namespace viewer {

// Starts `call` as a process of its own without waiting for it; false when it could
// not be started. The viewer does not report that: the user sees nothing open. The
// program and arguments are lossless text (see LosslessText.h) and reach the program
// as the bytes they stand for.
bool StartDetached(const ProgramCall& call);

// Opens `path` (lossless text) with the program the desktop associates with it, and
// with the default viewer when the desktop's opener cannot be started or fails.
void OpenByAssociation(const QString& path);

} // namespace viewer
