#include "ui/viewer/FileCommands.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace {

using namespace viewer;

// Bytes no text conversion survives: NUL, lone CR and LF, invalid UTF-8, no final line end.
const char kAwkward[] = "  \r\n/d/a\0b\r\x80\xff\n\xc3(last";
const QByteArray kAwkwardBytes(kAwkward, sizeof kAwkward - 1);

class FileCommandsTest : public testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Read(const QString& name) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

TEST_F(FileCommandsTest, ReadGivesEveryByte) {
    Write(QStringLiteral("r.txt"), kAwkwardBytes);
    const FileRead read = ReadFileBytes(PathOf(QStringLiteral("r.txt")));
    EXPECT_FALSE(read.error.has_value());
    EXPECT_EQ(read.bytes, kAwkwardBytes);
}

TEST_F(FileCommandsTest, ReadOfALargeFileGivesEveryByteInOrder) {
    // Large enough to be read in pieces side by side; no two pieces alike.
    QByteArray content;
    for (int block = 0; content.size() < (qsizetype(33) << 20) + 7; ++block) {
        content += QByteArray::number(block).rightJustified(16, '.') + kAwkwardBytes;
    }
    Write(QStringLiteral("large.txt"), content);
    const FileRead read = ReadFileBytes(PathOf(QStringLiteral("large.txt")));
    EXPECT_FALSE(read.error.has_value());
    EXPECT_TRUE(read.bytes == content);
}

TEST_F(FileCommandsTest, ReadOfMissingFileNamesTheSystemError) {
    const FileRead read = ReadFileBytes(PathOf(QStringLiteral("missing.txt")));
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->number, ENOENT);
    EXPECT_EQ(read.error->text(), QStringLiteral("2 - No such file or directory"));
}

TEST_F(FileCommandsTest, ReadOfFolderFails) {
    const FileRead read = ReadFileBytes(m_dir.path());
    ASSERT_TRUE(read.error.has_value());
    EXPECT_FALSE(read.error->description.isEmpty());
}

// Opening a FIFO for reading waits for a writer: the window froze in Open Results File.
TEST_F(FileCommandsTest, ReadOfAFifoOrDeviceFailsAtOnceSayingWhy) {
    const QString fifo = PathOf(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        const FileRead read = ReadFileBytes(path);
        ASSERT_TRUE(read.error.has_value()) << path.toStdString();
        EXPECT_TRUE(read.error->description.contains(QStringLiteral("not a regular file")));
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

TEST_F(FileCommandsTest, CopyIsByteForByteAndReplacesTheTarget) {
    Write(QStringLiteral("from.txt"), kAwkwardBytes);
    Write(QStringLiteral("to.txt"), QByteArray(100000, 'x'));
    EXPECT_FALSE(CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("to.txt"))));
    EXPECT_EQ(Read(QStringLiteral("to.txt")), kAwkwardBytes);
}

TEST_F(FileCommandsTest, CopyOfMissingSourceLeavesTargetAlone) {
    Write(QStringLiteral("to.txt"), "kept");
    const auto error = CopyFileBytes(PathOf(QStringLiteral("missing.txt")), PathOf(QStringLiteral("to.txt")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, ENOENT);
    EXPECT_EQ(Read(QStringLiteral("to.txt")), "kept");
}

TEST_F(FileCommandsTest, CopyIntoImpossibleFolderFailsWithReason) {
    Write(QStringLiteral("from.txt"), kAwkwardBytes);
    Write(QStringLiteral("plain"), "a file, not a folder");
    const auto error = CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("plain/to.txt")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, ENOTDIR);
    EXPECT_EQ(Read(QStringLiteral("plain")), "a file, not a folder");
}

struct ClipboardCase {
    const char* name;
    qint64 size; // -1: no file
    bool tooLarge;
};

class ClipboardLimit : public FileCommandsTest, public testing::WithParamInterface<ClipboardCase> {};

TEST_P(ClipboardLimit, CopiesTheWholeFileOnlyBelowTheLimit) {
    const ClipboardCase& c = GetParam();
    QByteArray content;
    if (c.size >= 0) {
        content = " \r\n" + QByteArray(c.size - 3, 'a');
        Write(QStringLiteral("found.txt"), content);
    }
    const ClipboardCopy copy = PrepareClipboardCopy(PathOf(QStringLiteral("found.txt")));
    EXPECT_EQ(copy.tooLarge, c.tooLarge);
    EXPECT_EQ(copy.length, std::max<qint64>(c.size, 0));
    EXPECT_EQ(copy.text, c.tooLarge ? QString() : QString::fromUtf8(content));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClipboardLimit,
                         testing::Values(ClipboardCase{"NoFile", -1, false}, ClipboardCase{"Small", 40, false},
                                         ClipboardCase{"LargestCopied", 65534, false},
                                         ClipboardCase{"SmallestRefused", 65535, true},
                                         ClipboardCase{"Large", 1000000, true}),
                         [](const testing::TestParamInfo<ClipboardCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileTooLargeText, NamesTheFileAndItsLength) {
    EXPECT_EQ(FileTooLargeText(QStringLiteral("/data/found.txt"), 65535),
              QStringLiteral("/data/found.txt is too large to read, it must be less than 65,535 "
                             "bytes and is 65535 bytes."));
}

} // namespace
