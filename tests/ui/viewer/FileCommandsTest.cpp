/*
 * Exercises reading, copying and clipboard preparation on real files in a temporary folder, and
 * compares bytes, error numbers and error texts with the expected ones. A shared fixture owns the
 * folder and has helpers that write and read files through QFile, apart from the functions under
 * test. Two parameterized fixtures build on it, for save targets and for sizes around the
 * clipboard limit. A copy test lays out its files, makes the call and then looks at the folder
 * again, because a refused copy must leave the old text in place.
 */
#include "ui/viewer/FileCommands.h"

#include "RunAsNobody.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace viewer;

// Bytes no text conversion survives: NUL, lone CR and LF, invalid UTF-8, no final line end.
const char kAwkward[] = "  \r\n/d/a\0b\r\x80\xff\n\xc3(last";
// The explicit size keeps the NUL and what follows it: the array holds 20 bytes without its
// terminator, while a constructor that looks for the end of the string would stop after the first
// 8.
const QByteArray kAwkwardBytes(kAwkward, sizeof kAwkward - 1);

class FileCommandsTest : public testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    // Returns void because the ASSERT macros need that; a failed one leaves only this helper. The
    // QFile closes at the end of the scope, so the bytes are written out before a test goes on.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened reads as "<missing>", so a test can compare a target before and
    // after a call even when it does not exist or is a folder.
    QByteArray Read(const QString& name) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Each test gets a fresh fixture and so its own folder, which is removed with its contents
    // when the fixture is destroyed.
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
    // Each round adds 36 bytes, a counter padded to 16 and the 20 awkward ones, so the content
    // ends at 34,603,020 bytes, just past 33 MiB + 7. The counter makes pieces joined in the wrong
    // order show up as a difference.
    for (int block = 0; content.size() < (qsizetype(33) << 20) + 7; ++block) {
        content += QByteArray::number(block).rightJustified(16, '.') + kAwkwardBytes;
    }
    Write(QStringLiteral("large.txt"), content);
    const FileRead read = ReadFileBytes(PathOf(QStringLiteral("large.txt")));
    EXPECT_FALSE(read.error.has_value());
    // Compared as a bool, so a failure does not print two arrays of 33 MiB.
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
    // /dev/zero opens at once but never reaches an end, so it covers the case that a check against
    // waiting in open alone would let through.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        const FileRead read = ReadFileBytes(path);
        ASSERT_TRUE(read.error.has_value()) << path.toStdString();
        EXPECT_TRUE(read.error->description.contains(QStringLiteral("not a regular file")));
        EXPECT_TRUE(read.bytes.isEmpty());
    }
}

TEST_F(FileCommandsTest, CopyIsByteForByteAndReplacesTheTarget) {
    Write(QStringLiteral("from.txt"), kAwkwardBytes);
    // The old text is far longer than the 20 new bytes, so a copy that did not shorten the target
    // would leave a tail of "x".
    Write(QStringLiteral("to.txt"), QByteArray(100000, 'x'));
    EXPECT_FALSE(CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("to.txt"))));
    EXPECT_EQ(Read(QStringLiteral("to.txt")), kAwkwardBytes);
}

TEST_F(FileCommandsTest, CopyOfMissingSourceLeavesTargetAlone) {
    Write(QStringLiteral("to.txt"), "kept");
    // The source has to be opened before the target is emptied, or a missing source would cost the
    // user the old text.
    const auto error = CopyFileBytes(PathOf(QStringLiteral("missing.txt")), PathOf(QStringLiteral("to.txt")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, ENOENT);
    EXPECT_EQ(Read(QStringLiteral("to.txt")), "kept");
}

TEST_F(FileCommandsTest, CopyIntoImpossibleFolderFailsWithReason) {
    Write(QStringLiteral("from.txt"), kAwkwardBytes);
    Write(QStringLiteral("plain"), "a file, not a folder");
    // "plain" exists but is a file, so the system answers ENOTDIR here and not the ENOENT of a
    // missing folder.
    const auto error = CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("plain/to.txt")));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->number, ENOTDIR);
    EXPECT_EQ(Read(QStringLiteral("plain")), "a file, not a folder");
}

// Save As targets as an ordinary user meets them: what is there is written through or
// refused with the system's reason, never renamed over.
struct SaveTargetCase {
    const char* name;
    const char* target;  // relative to the test folder
    const char* failure; // the prompt's text; null when the copy succeeds
};

class SaveAsTarget : public FileCommandsTest, public testing::WithParamInterface<SaveTargetCase> {
protected:
    void SetUp() override {
        // Open to "nobody": a folder anyone may write, with one of each kind of target.
        chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
        Write(QStringLiteral("from.txt"), kAwkwardBytes);
        Write(QStringLiteral("ro.txt"), "read-only text");
        Write(QStringLiteral("rw.txt"), "old text");
        ASSERT_EQ(link(Native("rw.txt").constData(), Native("rw-link.txt").constData()), 0);
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("locked")));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // Modes are set last, since ro.txt could not be written by an ordinary user once it is
        // 0444, and set explicitly, since the umask takes bits away from newly created files.
        chmod(Native("from.txt").constData(), 0644);
        chmod(Native("ro.txt").constData(), 0444);
        chmod(Native("rw.txt").constData(), 0666);
        chmod(Native("locked").constData(), 0555);
    }
    QByteArray Native(const char* name) const { return QFile::encodeName(PathOf(QString::fromUtf8(name))); }
    // 0 stands for "nothing there"; the test uses it to tell a new target from one that existed
    // before the copy.
    ino_t Inode(const char* name) const {
        struct stat st {};
        return stat(Native(name).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // Runs `check` where permissions hold: as "nobody" when the test runs as root.
    void AsOrdinaryUser(const std::function<int()>& check) {
        // Root passes the permission checks of modes such as 0444 and 0555, so the refusals
        // expected in the table would not occur for it.
        if (geteuid() != 0) {
            EXPECT_EQ(check(), 0);
            return;
        }
        const std::optional<int> result = RunAsNobody(check);
        if (!result) GTEST_SKIP() << "running as root and cannot write as user 'nobody'";
        EXPECT_EQ(*result, 0);
    }
};

TEST_P(SaveAsTarget, WritesThroughOrRefusesWithTheReason) {
    const SaveTargetCase& c = GetParam();
    const QString target = PathOf(QString::fromUtf8(c.target));
    const QByteArray before = Read(QString::fromUtf8(c.target));
    const ino_t inode = Inode(c.target);
    // The outcome travels back as an int, 0 for a match. An empty text stands for success on both
    // sides of the comparison, so an unexpected error and a missing one both give 1.
    AsOrdinaryUser([&] {
        const auto error = CopyFileBytes(PathOf(QStringLiteral("from.txt")), target);
        const QString text = error ? error->text() : QString();
        return text == (c.failure ? QString::fromUtf8(c.failure) : QString()) ? 0 : 1;
    });
    if (c.failure) {
        EXPECT_EQ(Read(QString::fromUtf8(c.target)), before) << "a refused target keeps its text";
    } else {
        EXPECT_EQ(Read(QString::fromUtf8(c.target)), kAwkwardBytes);
    }
    if (inode != 0) {
        EXPECT_EQ(Inode(c.target), inode) << "never replaced by another file";
    }
    EXPECT_EQ(Read(QStringLiteral("rw-link.txt")), Read(QStringLiteral("rw.txt"))) << "a hard link sees the same text";
    // No temporary is left beside any target: only a new file is new.
    const bool made = inode == 0 && QFileInfo(target).isFile();
    // The four files are from.txt, ro.txt, rw.txt and rw-link.txt; folders are not counted. Only
    // the case "new.txt" makes a fifth.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), made ? 5 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveAsTarget,
    testing::Values(SaveTargetCase{"ReadOnlyFile", "ro.txt", "13 - Permission denied"},
                    SaveTargetCase{"FolderWithoutWriting", "locked/new.txt", "13 - Permission denied"},
                    SaveTargetCase{"MissingFolder", "missing/new.txt", "2 - No such file or directory"},
                    SaveTargetCase{"Folder", "folder", "21 - Is a directory"},
                    SaveTargetCase{"WritableFileWithHardLink", "rw.txt", nullptr},
                    SaveTargetCase{"NewFile", "new.txt", nullptr}),
    [](const testing::TestParamInfo<SaveTargetCase>& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, SaveAsOverASizeLimitLeavesNoFileBehindAndTheOldTextAlone) {
    Write(QStringLiteral("from.txt"), QByteArray(64 * 1024, 'n'));
    Write(QStringLiteral("old.txt"), "old text");
    // The limit is set in a child because a lowered hard limit cannot be raised again by an
    // ordinary process and would hold for the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As `ulimit -f` sets it: a write past the limit fails instead of ending the program.
        signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes is less than the 65,536 of the source, so both copies start well and fail
        // partway with EFBIG.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto fresh = CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("new.txt")));
        const auto old = CopyFileBytes(PathOf(QStringLiteral("from.txt")), PathOf(QStringLiteral("old.txt")));
        // _exit skips destructors, so the child does not remove the temporary folder that the
        // parent still has to inspect, and it does not go on to run further tests.
        _exit(fresh && fresh->number == EFBIG && old && old->number == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("new.txt"))));
    EXPECT_EQ(Read(QStringLiteral("old.txt")), "old text");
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
        // The three leading bytes are part of the size, so a case with a file needs a size of at
        // least 3.
        content = " \r\n" + QByteArray(c.size - 3, 'a');
        Write(QStringLiteral("found.txt"), content);
    }
    const ClipboardCopy copy = PrepareClipboardCopy(PathOf(QStringLiteral("found.txt")));
    EXPECT_EQ(copy.tooLarge, c.tooLarge);
    // A missing file, size -1, is expected as length 0 with no bytes and not as too large.
    EXPECT_EQ(copy.length, std::max<qint64>(c.size, 0));
    EXPECT_EQ(copy.bytes, c.tooLarge ? QByteArray() : content);
}

// The limit itself is refused: 65,534 bytes are copied whole, 65,535 give no bytes but still
// report their length.
INSTANTIATE_TEST_SUITE_P(Sizes, ClipboardLimit,
                         testing::Values(ClipboardCase{"NoFile", -1, false}, ClipboardCase{"Small", 40, false},
                                         ClipboardCase{"LargestCopied", 65534, false},
                                         ClipboardCase{"SmallestRefused", 65535, true},
                                         ClipboardCase{"Large", 1000000, true}),
                         [](const testing::TestParamInfo<ClipboardCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(FileTooLargeText, NamesTheFileAndItsLength) {
    // The limit is written with a thousands separator and the file's own length without one, so
    // the same number appears in two forms.
    EXPECT_EQ(FileTooLargeText(QStringLiteral("/data/found.txt"), 65535),
              QStringLiteral("/data/found.txt is too large to read, it must be less than 65,535 "
                             "bytes and is 65535 bytes."));
}

} // namespace
