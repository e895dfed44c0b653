#pragma once

namespace platform {

// The system's short warning sound.
void Beep();

} // namespace platform
