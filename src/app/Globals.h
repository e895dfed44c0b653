#pragma once

#include <QString>

// Program-wide state, set at start-up and shared by every window for the life of the
// process; written after start-up only by Settings, as the user changes a setting.
// Folder paths end in "/".
struct ProgramGlobals {
    // Identity: the product name (also the main window's caption) and "major.minor.patch".
    QString gblProgName;
    QString gblVersion;

    // Where the program and its files live.
    QString gblAppPath;     // folder of the executable
    QString gblSharePath;   // its help pages, pictures and sounds: <prefix>/share/trawlix/
    QString gblHelpFile;    // the help pages' start file
    QString gblDataPath;    // the per-user data folder
    QString gblFoldersFile; // the folder history
    QString gblIniFile;     // the settings file

    // Settings read at start-up, kept through Settings as the user changes them and
    // written back when the main window closes.
    QString gblDirectory;
    QString gblFilePattern;
    QString gblOpenWith;
    bool gblShowQuickStart = false;
    bool gblUseFileAssociations = false;
    bool gblSearchDocuments = false; // search inside documents, compressed files and archives
    bool gblWholeWords = false;      // count only whole-word occurrences
    bool gblPatterns = false;        // the terms are regular expressions
};

inline ProgramGlobals globals;
