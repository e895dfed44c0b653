#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Identifiers of the special folders the program asks for.
inline constexpr int CSIDL_COMMON_APPDATA = 35; // where the data folder is made
inline constexpr int CSIDL_PROGRAM_FILES = 38;  // where installed programs live

// The file-system path of a special folder, without a trailing "/"; empty when the
// folder is unknown.
QString GetSpecialFolderPath(int folderId);

// Sets the product name and version text.
void SetProgramIdentity();

// Shows the note about the data folder's location; receives the note's text.
using DataLocationNotice = std::function<void(const QString& text)>;

// The note shown when older text data files are found in the program folder.
QString DataLocationText();

// Where the help pages, pictures and sounds lie: "share/trawlix" beside the program's
// own "bin" folder, both in an installed prefix and in the build tree.
QString SharedDataFolder(const QString& programFolder);

// The warning for a shared data folder without its help pages; empty when they are there.
QString MissingSharedDataText();

// Resolves the program folder, shared data folder, help file, data folder (created when missing) and the
// data files' paths into the globals, and moves data files that older versions kept in
// the program folder into the data folder, and clears what saves killed half way left
// there. Start-up goes on whatever fails here.
void ResolveDataLocations(const QString& programFolder, const QString& applicationDataFolder,
                          const DataLocationNotice& notify);

// Every file the program writes into the data folder, by its full path: the settings,
// terms and history, and the last search's results and reports.
QStringList ProgramDataFiles();

// Moves "found.txt" and "terms.txt" (after the note), then "trawlix.ini" (silently),
// from `programFolder` into `dataFolder`, each only while the data folder holds no file
// of its kind. A file is deleted from the program folder only once its copy succeeded.
void MoveOldDataFiles(const QString& programFolder, const QString& dataFolder, const DataLocationNotice& notify);
