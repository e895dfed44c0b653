#pragma once

namespace platform {

// The operating system's version as the program's version naming expects it:
// a family identifier (1 for the old consumer line, 2 for the current line) and
// a major and minor number.
struct OsVersion {
    int platformId = 0;
    int major = 0;
    int minor = 0;
};

// Asks the system for its version. A Linux desktop is a current system and reports
// itself as the current line, version 10.0.
OsVersion QueryOsVersion();

// The system's short warning sound.
void Beep();

} // namespace platform
