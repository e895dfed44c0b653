#pragma once

#include <QString>

namespace platform {

// The program that opens found files when the user has not named one: the first
// installed of the common desktop text editors, else the desktop's own opener.
QString DefaultTextEditor();

} // namespace platform
