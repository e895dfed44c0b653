/*
 * Moves the start-up settings between the globals and one section of the ini file. Load fills the
 * globals, the Keep methods change them in memory only, and Save later writes them out, so a kept
 * choice is lost if Save never runs. The path in globals.gblIniFile must be set before the first
 * read or write.
 */
#include "Settings.h"

#include "FolderPath.h"
#include "Globals.h"
#include "IniFile.h"

#include "platform/StandardFolders.h"
#include "platform/TextEditors.h"

namespace {

QString Read(const QString& key, const QString& defaultValue) {
    return ReadIniString(settings::kGeneral, key, defaultValue, globals.gblIniFile);
}

// Both sides are upper-cased, so a stored "true" matches kTrue; other text, such as "1", counts as
// off.
bool ReadFlag(const QString& key, const QString& defaultValue, const QString& onText) {
    return Read(key, defaultValue).toUpper() == onText.toUpper();
}

void Write(const QString& key, const QString& value) {
    WriteIniString(settings::kGeneral, key, value, globals.gblIniFile);
}

} // namespace

void Settings::Load() {
    using namespace settings;
    globals.gblDirectory = Read(kDirectory, WithTrailingSlash(platform::HomeFolder()));
    globals.gblFilePattern = Read(kFilePattern, QStringLiteral("*.*"));
    // The default is kYes, so a missing key turns this flag on, while the flags below stay as they
    // were.
    if (ReadFlag(kShowQuickStart, kYes, kYes)) globals.gblShowQuickStart = true;
    globals.gblOpenWith = Read(kOpenWith, platform::DefaultOpenWithText());
    if (ReadFlag(kUseFileAssociations, kFalse, kTrue)) globals.gblUseFileAssociations = true;
    if (ReadFlag(kSearchDocuments, kFalse, kTrue)) globals.gblSearchDocuments = true;
    if (ReadFlag(kWholeWords, kFalse, kTrue)) globals.gblWholeWords = true;
    if (ReadFlag(kPatterns, kFalse, kTrue)) globals.gblPatterns = true;
}

// The folder and mask come from the caller and go to the file only; their globals keep what Load
// read. The Quick Start flag is not written here.
void Settings::Save(const QString& directory, const QString& filePattern) {
    using namespace settings;
    Write(kDirectory, directory);
    Write(kOpenWith, globals.gblOpenWith);
    Write(kUseFileAssociations, globals.gblUseFileAssociations ? kTrue : kFalse);
    Write(kFilePattern, filePattern);
    Write(kSearchDocuments, globals.gblSearchDocuments ? kTrue : kFalse);
    Write(kWholeWords, globals.gblWholeWords ? kTrue : kFalse);
    Write(kPatterns, globals.gblPatterns ? kTrue : kFalse);
}

// Unlike the Keep methods, this writes at once and does not wait for Save.
void Settings::SaveShowQuickStart(bool show) {
    globals.gblShowQuickStart = show;
    Write(settings::kShowQuickStart, show ? settings::kYes : settings::kNo);
}

void Settings::KeepOpenWith(const QString& program, bool useFileAssociations) {
    globals.gblOpenWith = program;
    globals.gblUseFileAssociations = useFileAssociations;
}

void Settings::KeepSearchDocuments(bool search) {
    globals.gblSearchDocuments = search;
}

void Settings::KeepWholeWords(bool wholeWords) {
    globals.gblWholeWords = wholeWords;
}

void Settings::KeepPatterns(bool patterns) {
    globals.gblPatterns = patterns;
}
