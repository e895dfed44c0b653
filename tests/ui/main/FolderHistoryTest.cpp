/*
 * Checks the folder history from the sorted list in memory to the bytes on disk: where a new entry
 * goes, which entries are saved, what reading drops and what writing must preserve.
 */
#include "ui/main/FolderHistory.h"

#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The marker tells a file that cannot be opened from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FolderHistoryTest, SortedInsertIgnoresCaseAndKeepsEqualEntriesTogether) {
    QStringList entries;
    // "/a/" goes behind "/A/" and "/B/" in front of "/b/", so case only decides between entries
    // that are otherwise equal. The second "/A/" lands beside the first, which matters because
    // saving compares neighbours only.
    for (const char* folder : {"/b/", "/A/", "/c/", "/a/", "/B/", "/A/"})
        entries.insert(FolderHistory::InsertIndex(entries, QString::fromLatin1(folder)), QString::fromLatin1(folder));
    EXPECT_EQ(entries, (QStringList{"/A/", "/A/", "/a/", "/B/", "/b/", "/c/"}));
}

struct SaveCase {
    const char* name;
    QStringList entries;
    QStringList lines;
    // Makes a failing case show its name instead of a dump of its bytes.
    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class FolderHistorySaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(FolderHistorySaveTest, EqualNeighboursAreWrittenOnce) {
    EXPECT_EQ(FolderHistory::LinesToSave(GetParam().entries), GetParam().lines);
}

// A repeated folder is dropped only when it follows its equal directly and in the same case, as
// the last two cases show. The names must be plain letters and digits, since they become part of
// the test names.
INSTANTIATE_TEST_SUITE_P(
    Rule, FolderHistorySaveTest,
    ::testing::Values(SaveCase{"Empty", {}, {}}, SaveCase{"EmptyFirstEntryNeverWritten", {"", "/a/"}, {"/a/"}},
                      SaveCase{"CurrentFolderAlreadyListed", {"/a/", "/a/", "/b/"}, {"/a/", "/b/"}},
                      SaveCase{
                          "CaseVariantsAreDifferentFolders", {"/CaseX/", "/casex/", "/casex/"}, {"/CaseX/", "/casex/"}},
                      SaveCase{"OnlyNeighboursCompared", {"/a/", "/b/", "/a/"}, {"/a/", "/b/", "/a/"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderHistoryTest, ReadDropsMissingFoldersKeepsUnreachableOnesAndYieldsPerLine) {
    QTemporaryDir dir;
    const QString there = dir.filePath(QStringLiteral("there"));
    ASSERT_TRUE(QDir().mkdir(there));
    const QString file = dir.filePath(QStringLiteral("plain file"));
    QFile(file).open(QIODevice::WriteOnly);
    // A link pointing at itself cannot be tested ("too many levels of links"), like a
    // volume that does not answer: such a line stays.
    const QString loop = dir.filePath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString history = dir.filePath(QStringLiteral("folders.dat"));
    QFile out(history);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Mixes CRLF, LF and a lone CR as line ends. Of the entries only "gone" is dropped; the plain
    // file stays, as it exists.
    out.write((there + "\r\n" + dir.filePath("gone") + "\n" + file + "\r" + loop + "/x\r\n\r\n").toUtf8());
    out.close();

    int yields = 0;
    EXPECT_EQ(FolderHistory::Read(history, [&yields] { ++yields; }), (QStringList{there, file, loop + "/x"}));
    // Five lines were read: the four entries and the blank one. Dropped and blank lines count too.
    EXPECT_EQ(yields, 5);
    // The callback may be null, and a missing file reads as an empty history.
    EXPECT_TRUE(FolderHistory::Read(dir.filePath(QStringLiteral("none.dat")), nullptr).isEmpty());
}

TEST(FolderHistoryTest, WriteEndsEveryLineWithCrLfAndKeepsForeignBytes) {
    QTemporaryDir dir;
    const QString history = dir.filePath(QStringLiteral("folders.dat"));
    const QString latin1Folder = dir.filePath(QString::fromUtf8("caf")) + QChar(0xF7E9); // stands for byte 0xE9
    ASSERT_TRUE(FolderHistory::Write(history, {"/a/", latin1Folder}));
    // A single 0xE9 byte is not valid UTF-8, so an ordinary conversion could not give it back.
    EXPECT_EQ(ReadAll(history), QByteArray("/a/\r\n") + dir.filePath("caf").toUtf8() + "\xe9\r\n");
}

} // namespace
