#pragma once

#include "FileCommands.h"

class QWidget;

namespace viewer {

// How the user wants a viewer file command to go on after a step failed.
enum class ErrorAnswer {
    Abort,  // end the command
    Retry,  // repeat the failed step
    Ignore, // leave the failed step out and go on with the next one
};

// The viewer's one prompt for failed file steps (load, Open, Save As): the error's
// number and description, Abort / Retry / Ignore with Retry as the default.
ErrorAnswer AskAfterFileError(QWidget* parent, const FileError& error);

} // namespace viewer
