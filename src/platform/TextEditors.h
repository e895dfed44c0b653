#pragma once

#include <QString>

namespace platform {

// The program that opens found files when the user has not named one: the first
// installed of the common desktop text editors, else the desktop's own opener.
QString DefaultTextEditor();

// The "Open with" text for that program: where the editor has a line option, a
// template that opens the file (%f) at the found line (%l).
QString DefaultOpenWithText();

} // namespace platform
