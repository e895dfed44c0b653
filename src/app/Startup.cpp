/*
 * Works out where the program's files lie, stores the paths in the globals, and brings older data
 * files over from the program folder. SetProgramIdentity has to run before ResolveDataLocations,
 * because the program name becomes the data folder's name. ResolveDataLocations then sets the
 * paths, moves the old files and clears leftovers, in that order, as each step reads paths set
 * before it.
 */
#include "Startup.h"

#include "FolderPath.h"
#include "Globals.h"
#include "LastSearch.h"
#include "ResultsInView.h"
#include "StaleTemporaries.h"
#include "TermSummaryFile.h"

#include "platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Hidden files count too, and a folder that does not exist gives an empty list, so the answer is
// false.
bool HoldsFileMatching(const QString& folder, const QString& mask) {
    const QDir dir(folder);
    return !dir.entryList(QStringList{mask}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
}

// The folders are joined to the name as they stand, so both must end in "/".
void MoveFile(const QString& name, const QString& from, const QString& to) {
    const QString source = from + name;
    const QString target = to + name;
    if (!QFileInfo(source).isFile()) return;
    // QFile::copy does not overwrite, so an existing target has to go first; if it cannot be
    // removed, the source stays where it is.
    if (QFileInfo::exists(target) && !QFile::remove(target)) return;
    if (QFile::copy(source, target)) QFile::remove(source);
}

} // namespace

QString SharedDataFolder(const QString& programFolder) {
    // The prefix is the program folder's parent; the root folder is its own.
    const QString folder = QDir::cleanPath(programFolder);
    // "/usr/bin/" is cleaned to "/usr/bin" and gives "/usr/share/trawlix"; uncleaned, the cut
    // would fall after "bin". For "/" nothing is left before the slash, which gives
    // "/share/trawlix".
    return folder.left(folder.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/share/trawlix");
}

// Only the help start page is looked for; it stands for the whole folder, so a lone missing
// picture or sound gives no warning.
QString MissingSharedDataText() {
    if (QFileInfo(globals.gblHelpFile).isFile()) return {};
    return QStringLiteral("The help pages, pictures and sounds of ") + globals.gblProgName +
           QStringLiteral(" were not found in\n\n") + globals.gblSharePath +
           QStringLiteral("\n\nThe program works without them, but Help shows nothing and the windows lack their "
                          "pictures. Installing the program again puts them back.");
}

// The trimming stops at one character, so the root folder stays "/" and does not turn into an
// empty path.
QString GetSpecialFolderPath(int folderId) {
    QString path;
    if (folderId == CSIDL_COMMON_APPDATA)
        path = platform::ApplicationDataFolder();
    else if (folderId == CSIDL_PROGRAM_FILES)
        path = platform::ProgramFilesFolder();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

void SetProgramIdentity() {
    globals.gblProgName = QStringLiteral("Trawlix");
    globals.gblVersion = QStringLiteral(TRAWLIX_VERSION);
}

QString DataLocationText() {
    return QStringLiteral("NOTE: To ensure compatibility with file access standards being enforced with ") +
           QStringLiteral("Microsoft Windows Vista or Greater, the data files associated with ") + globals.gblProgName +
           QStringLiteral(" will now be located and referenced in the following folder:") + QStringLiteral("\n\n") +
           globals.gblDataPath + QStringLiteral("\n\n") +
           QStringLiteral(
               "If you have any backup scripts referencing your data files, they should be modified accordingly.");
}

// Text and ini files are tested separately, so one kind can move while the other stays. Any
// "*.txt" in the data folder, even an unrelated "notes.txt", holds back both text files. The note
// names globals.gblDataPath, which must be set by then.
void MoveOldDataFiles(const QString& programFolder, const QString& dataFolder, const DataLocationNotice& notify) {
    const QString txt = QStringLiteral("*.txt");
    if (!HoldsFileMatching(dataFolder, txt) && HoldsFileMatching(programFolder, txt)) {
        if (notify) notify(DataLocationText());
        MoveFile(QStringLiteral("found.txt"), programFolder, dataFolder);
        MoveFile(QStringLiteral("terms.txt"), programFolder, dataFolder);
    }
    const QString ini = QStringLiteral("*.ini");
    if (!HoldsFileMatching(dataFolder, ini) && HoldsFileMatching(programFolder, ini))
        MoveFile(QStringLiteral("trawlix.ini"), programFolder, dataFolder);
}

void ResolveDataLocations(const QString& programFolder, const QString& applicationDataFolder,
                          const DataLocationNotice& notify) {
    globals.gblAppPath = WithTrailingSlash(programFolder);
    globals.gblSharePath = WithTrailingSlash(SharedDataFolder(programFolder));
    globals.gblHelpFile = globals.gblSharePath + QStringLiteral("help/index.html");

    // The whole chain is created: on a fresh account even the parent folder may not
    // exist yet, and without a data folder nothing the user sets would be kept.
    const QString dataFolder = applicationDataFolder + QLatin1Char('/') + globals.gblProgName;
    if (!QFileInfo::exists(dataFolder)) QDir().mkpath(dataFolder);
    // With "/var/data" as the application data folder this becomes "/var/data/Trawlix/"; the
    // closing slash lets file names be appended directly.
    globals.gblDataPath = dataFolder + QLatin1Char('/');
    ViewResults(LastSearchResultsFile());
    globals.gblFoldersFile = globals.gblDataPath + QStringLiteral("folders.dat");

    MoveOldDataFiles(globals.gblAppPath, globals.gblDataPath, notify);
    globals.gblIniFile = globals.gblDataPath + QStringLiteral("trawlix.ini");
    // Comes last because ProgramDataFiles reads gblIniFile and gblFoldersFile, which are set only
    // above.
    RemoveStaleTemporaries(ProgramDataFiles());
}

QStringList ProgramDataFiles() {
    return {globals.gblIniFile,     globals.gblDataPath + QStringLiteral("terms.txt"),
            globals.gblFoldersFile, LastSearchResultsFile(),
            SkippedListFile(),      TermSummaryFile::OfLastSearch().path()};
}
