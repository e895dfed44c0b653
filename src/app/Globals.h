#pragma once

#include <QString>

// Program-wide state, set once at start-up and shared by every window for the life of
// the process. Folder paths end in "/".

// Identity: the product name (also the main window's caption) and "major.minor.patch".
inline QString gblProgName;
inline QString gblVersion;

// Where the program and its files live.
inline QString gblAppPath;      // folder of the executable and its shipped assets
inline QString gblHelpFile;     // the help pages' start file in the program folder
inline QString gblDataPath;     // the per-user data folder
inline QString gblFoundFile;    // the current results file; the viewer may point it elsewhere
inline QString gblFoldersFile;  // the folder history
inline QString gblIniFile;      // the settings file

// Settings read at start-up and written back when the main window closes.
inline QString gblDirectory;
inline QString gblFilePattern;
inline QString gblOpenWith;
inline bool gblShowQuickStart = false;
inline bool gblUseFileAssociations = false;

// Set from the main window's option at every search run.
inline bool gblCaseSensitive = false;
