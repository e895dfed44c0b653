#pragma once

#include <QString>

// The settings file's section and keys, and how it spells yes and no: the flags are
// read by upper-casing the stored text, so "yes" and "True" count too.
namespace settings {

inline const QString kGeneral = QStringLiteral("General");
inline const QString kDirectory = QStringLiteral("Directory");
inline const QString kFilePattern = QStringLiteral("File Pattern");
inline const QString kShowQuickStart = QStringLiteral("Show Quick Start");
inline const QString kOpenWith = QStringLiteral("Open With");
inline const QString kUseFileAssociations = QStringLiteral("Use File Associations");
inline const QString kSearchDocuments = QStringLiteral("Search Documents");
inline const QString kWholeWords = QStringLiteral("Whole Words");
inline const QString kPatterns = QStringLiteral("Patterns");

// "Use File Associations", "Search Documents", "Whole Words" and "Patterns" are written
// and read as TRUE or FALSE.
inline const QString kTrue = QStringLiteral("TRUE");
inline const QString kFalse = QStringLiteral("FALSE");
// "Show Quick Start" is written as Yes or No, and read as YES once upper-cased.
inline const QString kYes = QStringLiteral("Yes");
inline const QString kNo = QStringLiteral("No");

} // namespace settings

// Every read and write of the start-up settings in the settings file globals.gblIniFile,
// and the only writer of their globals besides start-up.
class Settings {
public:
    // Reads the eight start-up settings into their globals, each with its default when
    // missing. Nothing is validated here: the windows deal with a folder or program that
    // no longer exists. A flag only ever turns on here.
    static void Load();

    // Writes what the main window's close keeps: its folder and file mask, and the
    // viewer's program choices, whether documents are searched, whether only whole
    // words count and whether the terms are patterns, from their globals.
    static void Save(const QString& directory, const QString& filePattern);

    // Keeps and writes whether the Quick Start window shows at start-up, as its tick box
    // left it.
    static void SaveShowQuickStart(bool show);

    // Keep what the user chose for the next Save: the viewer's program to open entries
    // with and whether it follows the file associations, whether documents are searched
    // inside, whether only whole words count and whether the terms are patterns.
    static void KeepOpenWith(const QString& program, bool useFileAssociations);
    static void KeepSearchDocuments(bool search);
    static void KeepWholeWords(bool wholeWords);
    static void KeepPatterns(bool patterns);
};
