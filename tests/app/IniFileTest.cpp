/*
 * Pins down how single settings are read from and written to an ini file, byte for byte. The
 * tables of ReadCase and WriteCase each feed one parameterized test, which puts raw bytes in a
 * temporary folder, calls ReadIniString or WriteIniString, and compares the value or the whole
 * file. Single tests then cover refused values, a folder that does not exist, a very large file,
 * and IniFileBatch, which holds writes back until it goes out of scope.
 */
#include "app/IniFile.h"
#include "app/IniFileBatch.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte strings that may hold NUL bytes.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, which is dropped, while NULs inside are kept. Building a
    // QByteArray from a plain pointer would stop at the first of them.
    return QByteArray(text, N - 1);
}

// The marker tells a missing file from an empty one, which would both read as no bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Has to return void for ASSERT_TRUE to compile. A failed open leaves only this helper, and the
// calling test goes on. The data is flushed when the QFile is destroyed on return.
void WriteRaw(const QString& path, const QByteArray& data) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// Both key and expected are UTF-8. PrintTo shows just the name, so a failure does not dump the
// file's bytes.
struct ReadCase {
    const char* name;
    QByteArray content; // empty: no file at all
    const char* key;
    const char* expected;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValueOrGivesTheDefault) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("trawlix.ini"));
    if (!GetParam().content.isEmpty()) WriteRaw(ini, GetParam().content);
    // DEF is returned only when section or key is not found, so it differs from a key that is
    // present with an empty value.
    EXPECT_EQ(ReadIniString(QStringLiteral("General"), QString::fromUtf8(GetParam().key), QStringLiteral("DEF"), ini),
              QString::fromUtf8(GetParam().expected));
}

// Some cases keep a bare pointer as their expected text, so this array has to outlive them all and
// is never changed.
const QByteArray kLong(300, 'p');

// The first match wins at both levels. With two [General] sections only the first is searched, so
// a Directory that stands in the second gives DEF, and of two Directory lines in one section the
// first counts.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniReadTest,
    ::testing::Values(
        ReadCase{"NoFile", {}, "Directory", "DEF"},
        ReadCase{"Plain", "[General]\r\nDirectory=/x\r\n", "Directory", "/x"},
        ReadCase{"NamesIgnoreCase", "[gEnErAl]\r\nDIRECTORY=/x\r\n", "directory", "/x"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ General ]  \r\n  Directory \t= /x y \r\n", "Directory", "/x y"},
        ReadCase{"MissingSection", "[Other]\r\nDirectory=/x\r\n", "Directory", "DEF"},
        ReadCase{"NoSectionAtAll", "Directory=/x\r\n", "Directory", "DEF"},
        ReadCase{"MissingKey", "[General]\r\nFile Pattern=*.txt\r\n", "Directory", "DEF"},
        ReadCase{"KeyOfAnotherSection", "[Other]\r\nDirectory=/o\r\n[General]\r\nDirectory=/g\r\n", "Directory", "/g"},
        ReadCase{"FirstOfDuplicateKeys", "[General]\r\nDirectory=/first\r\nDirectory=/second\r\n", "Directory",
                 "/first"},
        ReadCase{"FirstOfDuplicateSections", "[General]\r\nA=1\r\n[General]\r\nDirectory=/late\r\n", "Directory",
                 "DEF"},
        ReadCase{"LinesWithoutEquals", "[General]\r\njust some words\r\nDirectory\r\nDirectory=/x\r\n", "Directory",
                 "/x"},
        ReadCase{"EmptyValueIsNotMissing", "[General]\r\nDirectory=\r\n", "Directory", ""},
        ReadCase{"EqualsInsideValue", "[General]\r\nOpen With=a=b\r\n", "Open With", "a=b"},
        ReadCase{"LineFeedEnds", "[General]\nA=1\nDirectory=/lf\n", "Directory", "/lf"},
        ReadCase{"CarriageReturnEnds", "[General]\rA=1\rDirectory=/cr\r", "Directory", "/cr"},
        ReadCase{"LastLineWithoutEnd", "[General]\r\nDirectory=/end", "Directory", "/end"},
        ReadCase{"Utf8Value", "[General]\r\nDirectory=/caf\xc3\xa9\r\n", "Directory", "/caf\xc3\xa9"},
        ReadCase{"LongValueComesBackWhole", "[General]\r\nDirectory=" + kLong + "\r\n", "Directory", kLong.constData()},
        ReadCase{"BinaryGarbage", Bytes("\x00\x01\xff\xfe[Gen\x00ral]\x7f\x80"), "Directory", "DEF"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text in after is the complete file expected, so a changed line end or a lost blank line
// fails the test as surely as a wrong value.
struct WriteCase {
    const char* name;
    QByteArray before; // empty: no file at all
    QByteArray after;
    friend void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, ChangesOnlyTheOneLine) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("trawlix.ini"));
    if (!GetParam().before.isEmpty()) WriteRaw(ini, GetParam().before);
    ASSERT_TRUE(WriteIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("/new"), ini));
    EXPECT_EQ(ReadAll(ini), GetParam().after);
    // Reads the value back through the public reader as well, so that writer and reader agree on
    // where the key lies.
    EXPECT_EQ(ReadIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("DEF"), ini),
              QStringLiteral("/new"));
}

// A replaced line is written anew, with the caller's spelling of the key and no blanks around the
// equals sign, but it keeps its own line end: a file with bare line feeds stays that way. A new
// key goes before the blank lines that close its section. A last line without an end is given one
// first, or the new section header would be glued to it.
INSTANTIATE_TEST_SUITE_P(
    Rules, IniWriteTest,
    ::testing::Values(WriteCase{"CreatesFileAndSection", {}, "[General]\r\nDirectory=/new\r\n"},
                      WriteCase{"ReplacesInPlaceKeepingOtherLines", "; note\n[General]\nA=1\nDirectory=/old\nB=2\n",
                                "; note\n[General]\nA=1\nDirectory=/new\nB=2\n"},
                      WriteCase{"ReplacesWhateverTheCase", "[GENERAL]\r\ndirectory = /old\r\n",
                                "[GENERAL]\r\nDirectory=/new\r\n"},
                      WriteCase{"AddsKeyAtEndOfItsSection", "[General]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n",
                                "[General]\r\nA=1\r\nDirectory=/new\r\n\r\n[Other]\r\nB=2\r\n"},
                      WriteCase{"AddsSectionAfterUnendedLastLine", "[Other]\r\nB=2",
                                "[Other]\r\nB=2\r\n[General]\r\nDirectory=/new\r\n"},
                      WriteCase{"OnlyFirstDuplicateReplaced", "[General]\r\nDirectory=/a\r\nDirectory=/b\r\n",
                                "[General]\r\nDirectory=/new\r\nDirectory=/b\r\n"},
                      WriteCase{"LinesWithoutEqualsKept", "[General]\r\nno equals here\r\n",
                                "[General]\r\nno equals here\r\nDirectory=/new\r\n"},
                      WriteCase{"InvalidUtf8LinesKeptByteForByte", "[General]\r\nX=\xff\xfe\x80\r\nDirectory=/old\r\n",
                                "[General]\r\nX=\xff\xfe\x80\r\nDirectory=/new\r\n"},
                      WriteCase{"BinaryFileKept", Bytes("\x00\x01\xfe\xff"),
                                Bytes("\x00\x01\xfe\xff\r\n[General]\r\nDirectory=/new\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileTest, ValueSpanningLinesIsRefusedAndFileUntouched) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("trawlix.ini"));
    WriteRaw(ini, "[General]\r\nDirectory=/old\r\n");
    // Written as it is, the text after the line feed would become a line of its own and be read as
    // the header of a new section.
    EXPECT_FALSE(
        WriteIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("/a\n[Evil]"), ini));
    EXPECT_EQ(ReadAll(ini), QByteArray("[General]\r\nDirectory=/old\r\n"));
}

TEST(IniFileTest, UnwritableFolderLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("no-such-folder/trawlix.ini"));
    // The writer does not create the folder; it reports failure, and the reader then falls back to
    // its default.
    EXPECT_FALSE(WriteIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("/x"), ini));
    EXPECT_EQ(ReadIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("DEF"), ini),
              QStringLiteral("DEF"));
}

TEST(IniFileTest, HugeFileIsReadAndKeptWhole) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("trawlix.ini"));
    // Grows to at least 16 MiB, passing it by less than one filler line. The wanted section comes
    // last, so the reader has to get through all of it.
    QByteArray huge;
    const QByteArray line("filler line without any equals sign, repeated many times\r\n");
    while (huge.size() < 16 * 1024 * 1024) huge += line;
    WriteRaw(ini, huge + "[General]\r\nFile Pattern=*.log\r\n");
    EXPECT_EQ(ReadIniString(QStringLiteral("General"), QStringLiteral("File Pattern"), QStringLiteral("*.*"), ini),
              QStringLiteral("*.log"));
    ASSERT_TRUE(WriteIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("/x"), ini));
    EXPECT_EQ(ReadAll(ini), huge + "[General]\r\nFile Pattern=*.log\r\nDirectory=/x\r\n");
}

} // namespace

namespace {

// A save wrote the file once per key, each with its own flush: killed between two of
// them, the program left settings that were neither the old nor the new ones.
TEST(IniFileBatchTest, EveryKeyOfASaveReachesTheFileInOneWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.ini"));
    const QByteArray old = "[General]\r\nDirectory=/old/\r\n";
    WriteRaw(path, old);
    {
        // The batch needs a name: an unnamed temporary would end at the semicolon and the writes
        // below would not be gathered.
        const IniFileBatch batch(path);
        EXPECT_TRUE(
            WriteIniString(QStringLiteral("General"), QStringLiteral("Directory"), QStringLiteral("/new/"), path));
        EXPECT_TRUE(
            WriteIniString(QStringLiteral("General"), QStringLiteral("File Pattern"), QStringLiteral("*.c"), path));
        // A refused value leaves the rest of the batch intact, and its key is absent from the
        // final file.
        EXPECT_FALSE(WriteIniString(QStringLiteral("General"), QStringLiteral("Bad"), QStringLiteral("a\nb"), path));
        // Reads inside the batch already see the pending value, although the file on disk still
        // holds the old bytes.
        EXPECT_EQ(ReadIniString(QStringLiteral("General"), QStringLiteral("File Pattern"), QString(), path),
                  QStringLiteral("*.c"));
        EXPECT_EQ(ReadAll(path), old);
    }
    EXPECT_EQ(ReadAll(path), QByteArray("[General]\r\nDirectory=/new/\r\nFile Pattern=*.c\r\n"));
    // No temporary file may remain beside the settings file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.ini")});
}

} // namespace
