/*
 * Checks what the program sets up at its start: the paths in `globals`, the move of old files out
 * of the program folder, the removal of stale temporaries, and the loading and saving of settings.
 * The fixture gives each test a fresh temporary tree, and Resolve() runs ResolveDataLocations() on
 * it while collecting its notes. Resolve() comes before anything that uses a path from `globals`,
 * and a second call plays the next start. `globals` outlives a single test, so flags are set to a
 * known value before Settings::Load().
 */
#include "app/Startup.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/ResultsInView.h"
#include "app/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Replaces the contents of an existing file, which the settings loops rely on. A failed
// ASSERT_TRUE leaves only this helper, not the test that called it. The data is on disk when the
// function returns, as the QFile closes itself.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Names only, sorted, without subfolders; a folder that does not exist gives an empty list.
QStringList Files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A program folder and an application-data folder of their own for every test.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramIdentity();
        programFolder = root.filePath(QStringLiteral("bin"));
        appData = root.filePath(QStringLiteral("share"));
        // Only the program folder is made. `appData` stays a mere name, so that the tests can see
        // it being created.
        QDir().mkpath(programFolder);
    }
    QString Resolve() {
        // Leaves in `notes` just what this call reports, so a test that calls twice can tell the
        // second start from the first.
        notes.clear();
        ResolveDataLocations(programFolder, appData, [this](const QString& text) { notes.append(text); });
        return globals.gblDataPath;
    }

    QTemporaryDir root;
    QString programFolder;
    QString appData;
    QStringList notes;
};

TEST_F(StartupTest, PathsEndInSlashAndTheDataFolderIsCreatedWithItsParents) {
    Resolve();
    EXPECT_EQ(globals.gblProgName, QStringLiteral("Trawlix"));
    EXPECT_EQ(globals.gblVersion, QStringLiteral(TRAWLIX_VERSION));
    EXPECT_EQ(globals.gblAppPath, programFolder + QLatin1Char('/'));
    // Neither "share" nor "Trawlix" below it existed before Resolve().
    EXPECT_EQ(globals.gblDataPath, appData + QStringLiteral("/Trawlix/"));
    EXPECT_TRUE(QFileInfo(globals.gblDataPath).isDir());
    EXPECT_EQ(ResultsInView(), globals.gblDataPath + QStringLiteral("found.txt"));
    EXPECT_EQ(globals.gblFoldersFile, globals.gblDataPath + QStringLiteral("folders.dat"));
    EXPECT_EQ(globals.gblIniFile, globals.gblDataPath + QStringLiteral("trawlix.ini"));
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(StartupTest, RootProgramFolderGetsNoSecondSlash) {
    programFolder = QStringLiteral("/");
    Resolve();
    // A slash added without a look at the end of the name would give "//".
    EXPECT_EQ(globals.gblAppPath, QStringLiteral("/"));
}

// The shared folder is worked out from the program folder: "/usr/bin" gives "/usr/share/trawlix/",
// with or without a slash at the end of the input. The root has no parent and counts as its own,
// hence "/share/trawlix/".
TEST_F(StartupTest, SharedDataLiesBesideTheProgramFolderWhereverThePrefixIs) {
    const struct {
        QString programFolder;
        QString shared;
    } cases[] = {
        {QStringLiteral("/usr/bin"), QStringLiteral("/usr/share/trawlix/")},
        {QStringLiteral("/opt/moved/prefix/bin/"), QStringLiteral("/opt/moved/prefix/share/trawlix/")},
        {QStringLiteral("/home/a/build/bin"), QStringLiteral("/home/a/build/share/trawlix/")},
        {QStringLiteral("/"), QStringLiteral("/share/trawlix/")},
    };
    for (const auto& c : cases) {
        programFolder = c.programFolder;
        Resolve();
        EXPECT_EQ(globals.gblSharePath, c.shared) << c.programFolder.toStdString();
        EXPECT_EQ(globals.gblHelpFile, c.shared + QStringLiteral("help/index.html"));
    }
}

TEST_F(StartupTest, MissingSharedDataIsNamedUntilItsHelpIsThere) {
    Resolve();
    const QString text = MissingSharedDataText();
    EXPECT_TRUE(text.contains(root.filePath(QStringLiteral("share/trawlix/")))) << text.toStdString();
    // Differs from the data folder "share/Trawlix" in the case of one letter only. The text turns
    // empty once the help page itself is there.
    QDir().mkpath(root.filePath(QStringLiteral("share/trawlix/help")));
    WriteFile(globals.gblHelpFile, "<html></html>");
    EXPECT_EQ(MissingSharedDataText(), QString());
}

TEST_F(StartupTest, OldTextFilesMoveOnceWithTheNoteAndTheSettingsFileSilently) {
    WriteFile(programFolder + QStringLiteral("/found.txt"), "results");
    WriteFile(programFolder + QStringLiteral("/terms.txt"), "terms");
    WriteFile(programFolder + QStringLiteral("/trawlix.ini"), "[General]\r\nFile Pattern=*.log\r\n");
    WriteFile(programFolder + QStringLiteral("/readme.TXT"), "stays");
    const QString data = Resolve();
    // An ASSERT, because notes[0] is read next. Three files move but one note appears.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(data));
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("NOTE: To ensure compatibility")));
    EXPECT_EQ(Files(data), (QStringList{"found.txt", "terms.txt", "trawlix.ini"}));
    // The moved files must be gone from here; a copy would leave them behind. "readme.TXT" is not
    // one of the files that move.
    EXPECT_EQ(Files(programFolder), QStringList{"readme.TXT"});

    Resolve(); // the data folder now holds text files: nothing is asked again
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(StartupTest, AnyTextFileInTheProgramFolderShowsTheNoteEvenWithNothingToMove) {
    WriteFile(programFolder + QStringLiteral("/other.txt"), "x");
    const QString data = Resolve();
    EXPECT_EQ(notes.size(), 1);
    EXPECT_TRUE(Files(data).isEmpty());
    Resolve();
    // Resolve() emptied the list first, so this one note comes from the second call.
    EXPECT_EQ(notes.size(), 1); // repeats until the data folder holds a text file
}

TEST_F(StartupTest, AnyTextFileInTheDataFolderBlocksTheMove) {
    QDir().mkpath(appData + QStringLiteral("/Trawlix"));
    // Not a name the program uses itself: the ending alone is enough to block the move.
    WriteFile(appData + QStringLiteral("/Trawlix/saved results.txt"), "x");
    WriteFile(programFolder + QStringLiteral("/terms.txt"), "terms");
    Resolve();
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(Files(programFolder), QStringList{"terms.txt"});
}

TEST_F(StartupTest, UncreatableDataFolderStillGivesPathsAndDefaults) {
    // A plain file under the name of the parent folder makes it impossible to create the data
    // folder, whatever rights the user has.
    WriteFile(appData, "a file where the folder should be");
    Resolve();
    EXPECT_FALSE(QFileInfo(globals.gblDataPath).isDir());
    // The opposite of the default, so the true expected below can come from Settings::Load() only.
    globals.gblShowQuickStart = false;
    Settings::Load();
    EXPECT_EQ(globals.gblFilePattern, QStringLiteral("*.*"));
    EXPECT_TRUE(globals.gblShowQuickStart);
}

// `name` also becomes the last part of the test's name, where GoogleTest takes only letters,
// digits and underscores.
struct SettingsCase {
    const char* name;
    QByteArray ini;
    bool showQuickStart;
    bool useFileAssociations;
    friend void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.name; }
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one from StartupTest.
class LoadSettingsTest : public StartupTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(LoadSettingsTest, FlagsFollowTheUpperCasedText) {
    Resolve();
    WriteFile(globals.gblIniFile, GetParam().ini);
    globals.gblShowQuickStart = false;
    globals.gblUseFileAssociations = false;
    Settings::Load();
    EXPECT_EQ(globals.gblShowQuickStart, GetParam().showQuickStart);
    EXPECT_EQ(globals.gblUseFileAssociations, GetParam().useFileAssociations);
}

// The two flags take different words in any case of letters: "YES" turns the quick start on,
// "TRUE" the file associations. Hence "YES" leaves the associations off, and "1" turns on neither.
// A missing key means on for the quick start and off for the associations, as the first and last
// case show.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadSettingsTest,
    ::testing::Values(
        SettingsCase{"Missing", "", true, false},
        SettingsCase{"LowerYesAndTrue", "[General]\r\nShow Quick Start=yes\r\nUse File Associations=true\r\n", true,
                     true},
        SettingsCase{"MixedCase", "[General]\r\nShow Quick Start=Yes\r\nUse File Associations=True\r\n", true, true},
        SettingsCase{"No", "[General]\r\nShow Quick Start=No\r\nUse File Associations=FALSE\r\n", false, false},
        SettingsCase{"OtherTexts", "[General]\r\nShow Quick Start=1\r\nUse File Associations=YES\r\n", false, false},
        SettingsCase{"OneMeansNothing", "[General]\r\nUse File Associations=1\r\n", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, SearchOptionFlagsAreOffUnlessStoredAsTrue) {
    Resolve();
    for (const auto& [key, flag] : {std::pair<QString, bool*>{settings::kSearchDocuments, &globals.gblSearchDocuments},
                                    {settings::kWholeWords, &globals.gblWholeWords},
                                    {settings::kPatterns, &globals.gblPatterns}}) {
        for (const auto& [value, on] : {std::pair<QByteArray, bool>{"", false}, {"FALSE", false}, {"true", true}}) {
            // An empty value stands for no key at all, not for a key with nothing behind it.
            const QByteArray ini =
                value.isEmpty() ? QByteArray() : "[General]\r\n" + key.toUtf8() + "=" + value + "\r\n";
            // Written even when empty, to replace the settings left by the round before.
            WriteFile(globals.gblIniFile, ini);
            *flag = false;
            Settings::Load();
            EXPECT_EQ(*flag, on) << ini.constData();
        }
        *flag = true;
        Settings::Save(QStringLiteral("/"), QStringLiteral("*.*"));
        // Reads the raw text, so that Save() is checked without the help of Load().
        EXPECT_EQ(ReadIniString(settings::kGeneral, key, {}, globals.gblIniFile), settings::kTrue);
        *flag = false;
    }
}

TEST_F(StartupTest, SettingsDefaultsAndStoredValues) {
    Resolve();
    Settings::Load();
    EXPECT_EQ(globals.gblDirectory, QDir::homePath() + QLatin1Char('/'));
    EXPECT_EQ(globals.gblFilePattern, QStringLiteral("*.*"));
    EXPECT_FALSE(globals.gblOpenWith.isEmpty());

    // 302 characters with both slashes. The value has to come back uncut, although no such folder
    // was created.
    const QString longFolder = QLatin1Char('/') + QString(300, QLatin1Char('d')) + QLatin1Char('/');
    // The ";" in the pattern belongs to the value and must not end it.
    WriteFile(globals.gblIniFile,
              "[General]\r\nDirectory=" + longFolder.toUtf8() + "\r\nFile Pattern=*.log;*.txt\r\nOpen With=kate\r\n");
    Settings::Load();
    EXPECT_EQ(globals.gblDirectory, longFolder);
    EXPECT_EQ(globals.gblFilePattern, QStringLiteral("*.log;*.txt"));
    EXPECT_EQ(globals.gblOpenWith, QStringLiteral("kate"));
}

} // namespace

namespace {

// Saves killed between writing and renaming left their temporaries for ever, one of
// them a copy of a 283 MB file.
TEST_F(StartupTest, StaleTemporariesOfTheProgramsOwnFilesAreRemovedAtStart) {
    // Called here to create the data folder and learn its path; the call further down does the
    // cleaning.
    Resolve();
    const QString data = globals.gblDataPath;
    // Each is the name of one of the program's own files, a dot and six letters or digits. The
    // kept names break one condition each: a foreign file, three characters, a hyphen, or a recent
    // time.
    const QStringList stale{QStringLiteral("trawlix.ini.a1B2c3"), QStringLiteral("terms.txt.XyZ789"),
                            QStringLiteral("folders.dat.000000"), QStringLiteral("skipped.txt.qwerty"),
                            QStringLiteral("found-terms.tsv.ABCDEF")};
    // Not the program's, not of its pattern, or still being written by another instance.
    const QStringList kept{QStringLiteral("notes.txt.abcdef"), QStringLiteral("terms.txt.abc"),
                           QStringLiteral("terms.txt.abc-ef"), QStringLiteral("trawlix.ini.fresh1")};
    const QDateTime longAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QString& name : stale + kept) {
        WriteFile(data + name, "x");
        QFile file(data + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The other kept files are made an hour old as well, so it must be their names that save
        // them. This one has a fitting name and stays for its age alone.
        if (name != QStringLiteral("trawlix.ini.fresh1")) {
            ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    }
    Resolve();
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(Files(data), expected);
}

} // namespace
