#pragma once

#include <QString>

namespace platform {

// The per-user folder under which the program keeps its data folder
// (~/.local/share, or $XDG_DATA_HOME). No trailing "/"; empty when unknown.
QString ApplicationDataFolder();

// Where installed programs live; the results viewer starts its program browser here.
// No trailing "/".
QString ProgramFilesFolder();

// The folder that holds the running executable, where its assets are shipped.
// No trailing "/" (except for the root folder itself).
QString ProgramFolder();

// The user's home folder, the natural first folder of a new user. No trailing "/".
QString HomeFolder();

} // namespace platform
