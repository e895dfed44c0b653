/*
 * Checks how a terms file on disk turns into the text of an edit box and back. The load cases
 * write raw bytes to a temporary file and compare the loaded text, covering line ends, byte order
 * marks and UTF-16. The remaining tests cover paths that are not regular files, and the round trip
 * through Save and Load, where text or bytes must come back unchanged.
 */
#include "ui/main/TermsFile.h"

#include "QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Drops just the terminator the compiler adds, so zero bytes inside the literal survive. UTF-16
// text needs this: built from a plain char pointer, the array would end at the first zero, after
// "c".
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

// The marker keeps a file that cannot be opened distinct from an empty one in a failed comparison.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct LoadCase {
    const char* name;
    QByteArray file;
    const char* box;
    // GoogleTest finds this friend by argument lookup and prints the case name in place of the raw
    // bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class TermsLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TermsLoadTest, LinesJoinedWithoutAFinalBreak) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terms.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().file);
    file.close();
    // Load returns an optional, and an empty optional never equals a string, so a failed load also
    // fails the case that expects empty text.
    EXPECT_EQ(TermsFile::Load(path, nullptr), QString::fromUtf8(GetParam().box));
}

// A final break ends the last line without starting another: "alpha\r\nbeta\r\n" gives two lines,
// and one more "\r\n" adds an empty third. Some literals are split after a hex escape because a
// following "c" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(Files, TermsLoadTest,
                         ::testing::Values(LoadCase{"Empty", "", ""}, LoadCase{"OneLine", "alpha", "alpha"},
                                           LoadCase{"FinalBreakAddsNoLine", "alpha\r\nbeta\r\n", "alpha\nbeta"},
                                           LoadCase{"EmptyLastLineKept", "alpha\r\nbeta\r\n\r\n", "alpha\nbeta\n"},
                                           LoadCase{"EveryLineEnd", "a\rb\nc\r\nd", "a\nb\nc\nd"},
                                           LoadCase{"OnlyBreaks", "\r\n\r\n\r\n", "\n\n"},
                                           LoadCase{"SpacesKept", "  two  spaces \r\n", "  two  spaces "},
                                           LoadCase{"Utf8ByteOrderMark",
                                                    "\xEF\xBB\xBF"
                                                    "caf\xC3\xA9\r\nb",
                                                    "caf\xC3\xA9\nb"},
                                           LoadCase{"Utf16LittleEndian",
                                                    Bytes("\xFF\xFE"
                                                          "c\0\xE9\0\r\0\n\0b\0"),
                                                    "c\xC3\xA9\nb"},
                                           LoadCase{"Utf16BigEndian",
                                                    Bytes("\xFE\xFF"
                                                          "\0c\0\xE9\0\r\0\n\0b"),
                                                    "c\xC3\xA9\nb"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO blocked the window in open() until some program wrote into it.
TEST(TermsFileTest, MissingFolderFifoOrDeviceGivesNothingAndSaysWhyAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    // Asserted because without the FIFO its path would be one more missing file, and the loop
    // would pass without testing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path :
         {dir.filePath(QStringLiteral("none.txt")), dir.path(), fifo, QStringLiteral("/dev/zero")}) {
        QString why;
        EXPECT_EQ(TermsFile::Load(path, &why), std::nullopt) << path.toStdString();
        EXPECT_FALSE(why.isEmpty()) << path.toStdString();
    }
}

TEST(TermsFileTest, SavedTextLoadsBackExactly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terms.txt"));
    // The texts share one path, so leftovers would show: "\n\n" is saved as 6 bytes over the 15 of
    // the text before it.
    for (const QString& text : {QStringLiteral("one"), QStringLiteral("alpha\nbeta\n"), QStringLiteral("\n\n"),
                                QStringLiteral(u"  caf\u00e9\u00a0x\n\u03c3\u03c2 ")}) {
        ASSERT_TRUE(TermsFile::Save(path, text));
        EXPECT_EQ(TermsFile::Load(path, nullptr), text);
    }
    ASSERT_TRUE(TermsFile::Save(path, QStringLiteral("alpha\nbeta\n")));
    // Save ends the last line too, even an empty one, which gives the third break here. Load takes
    // that one break off again.
    EXPECT_EQ(ReadAll(path), QByteArray("alpha\r\nbeta\r\n\r\n"));
}

TEST(TermsFileTest, InvalidUtf8LoadsVisiblyAndSavesBackByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terms.txt"));
    // A lone e9 and the pair ff fe are not valid UTF-8, while c3 a9 is. The ff fe stands inside
    // the file, so it must not count as a byte order mark.
    const QByteArray bytes = Bytes("caf\xe9\r\n\xff\xfe\r\nok \xc3\xa9\r\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // A failed load becomes an empty string, which splits into one piece and so fails the count of
    // 3 below.
    const QString box = TermsFile::Load(path, nullptr).value_or(QString());
    EXPECT_EQ(box.split(QLatin1Char('\n')).size(), 3);
    EXPECT_TRUE(box.endsWith(QStringLiteral(u"ok é")));
    ASSERT_TRUE(TermsFile::Save(path, box));
    EXPECT_EQ(ReadAll(path), bytes);
}

} // namespace
