#pragma once

#include "ProgramCall.h"

#include <QString>

namespace viewer {

// Starts `call` as a process of its own without waiting for it; false when it could
// not be started. The viewer does not report that: the user sees nothing open.
bool StartDetached(const ProgramCall& call);

// Opens `path` with the program the desktop associates with it, and with the
// default viewer when the desktop cannot open it.
void OpenByAssociation(const QString& path);

} // namespace viewer
