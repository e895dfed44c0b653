/*
 * Checks that a file written through WriteFileAtomically or AtomicFileWriter ends up with either
 * its old content or its whole new content. The tests work in a temporary folder, put an old
 * version in place where they need one, replace it, then read back the target and often the
 * folder's list of files, where a leftover temporary would show. Two tests fork a child, one that
 * hits a file size limit and one that is killed while writing, and the parent judges what is left
 * on disk.
 */
#include "platform/AtomicFile.h"
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives a marker text, so a missing file never passes for an empty
// one in a comparison.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Hidden files count too, so a temporary whose name starts with a dot is seen. Folders do not:
    // FailureLeavesOldStateAlone expects an empty list although "taken" is there.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeContentLeavingNoTemporaryFile) {
    const QString path = Path("settings.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("first version, rather long\r\n")));
    // Shorter than the first version on purpose: bytes written over the old ones without a
    // truncation would leave its tail behind.
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("short\r\n")));
    EXPECT_EQ(ReadAll(path), QByteArray("short\r\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("settings.ini")});
}

TEST_F(AtomicFileTest, BinaryAndEmptyDataArriveUnchanged) {
    const QString path = Path("data.bin");
    QByteArray binary;
    // All 256 byte values, so a write that stops at a zero byte or translates line ends is caught.
    for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
    ASSERT_TRUE(platform::WriteFileAtomically(path, binary));
    EXPECT_EQ(ReadAll(path), binary);
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray()));
    EXPECT_EQ(QFile(path).size(), 0);
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsPermissions) {
    const QString path = Path("private.dat");
    ASSERT_TRUE(platform::WriteFileAtomically(path, "a"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(path, "b"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, SymbolicLinkStaysALinkAndItsTargetIsReplaced) {
    const QString target = Path("real.txt");
    const QString link = Path("link.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(platform::WriteFileAtomically(link, "new"));
    // A rename onto the link's own path would turn it into a plain file and leave "old" in the
    // target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
}

TEST_F(AtomicFileTest, FailureLeavesOldStateAlone) {
    // A folder where the file should be, and a folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    EXPECT_FALSE(platform::WriteFileAtomically(Path("taken"), "x"));
    EXPECT_TRUE(QFileInfo(Path("taken")).isDir());
    EXPECT_FALSE(platform::WriteFileAtomically(Path("missing/file.txt"), "x"));
    EXPECT_EQ(Entries(), QStringList{});
}

TEST_F(AtomicFileTest, WriteThatRunsOutOfSpaceLeavesTheOldFileIntact) {
    const QString target = Path("settings.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old settings\r\n"));
    // A writer whose disk fills up half way: a file size limit makes its writes fail.
    const pid_t pid = fork();
    if (pid == 0) {
        // The signal's default action would kill the child; ignored, it lets the write fail with
        // an error the code under test has to report.
        signal(SIGXFSZ, SIG_IGN);
        // Of the 1048576 bytes below, only the first 4096 fit in a file. The limit holds for the
        // child alone.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The status is 0 when the write reported failure. _exit runs no destructors, so the
        // child's copy of `dir` does not remove the folder the parent still reads.
        _exit(platform::WriteFileAtomically(target, QByteArray(1 << 20, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failed write was reported as success";
    EXPECT_EQ(ReadAll(target), QByteArray("old settings\r\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("settings.ini")});
}

TEST_F(AtomicFileTest, WriterKilledMidWriteLeavesTheOldFileIntact) {
    const QString target = Path("terms.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old terms\r\n"));
    const QByteArray piece(1 << 20, 'y');
    // `written` carries the child's one-byte message. Nothing is ever sent through `held`: its end
    // of file tells the child that the parent is gone.
    int written[2], held[2];
    ASSERT_EQ(pipe(written), 0);
    ASSERT_EQ(pipe(held), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(written[0]);
        // With its own copy of this end open, the child would never see the end of file on
        // held[0].
        close(held[1]);
        platform::AtomicFileWriter writer(target);
        if (!writer.open() || !writer.write(piece)) _exit(1);
        // A piece is on disk: the parent may kill us from here on, in a write or after.
        (void)!write(written[1], "w", 1);
        for (int i = 1; i < 64; ++i)
            if (!writer.write(piece)) break;
        // Never committed: wait for the kill, or for the parent to go away.
        char c;
        (void)!read(held[0], &c, 1);
        _exit(1);
    }
    // Once the parent's copy is closed, a child that exits early ends the pipe: poll returns at
    // once, read gives 0 and `told` is false.
    close(written[1]);
    close(held[0]);
    pollfd ready{written[0], POLLIN, 0};
    char c;
    // Only a guard: the piece is written within a moment.
    const bool told = poll(&ready, 1, 60000) == 1 && read(written[0], &c, 1) == 1;
    // Kill, wait and close come before the check of `told`, because a failed ASSERT returns from
    // the test and would leave the child running.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(written[0]);
    close(held[1]);
    ASSERT_TRUE(told) << "the writer never wrote its first piece";
    // Part of the new content was on its way, wherever the writer put it ...
    qint64 largest = 0;
    // The target holds 11 bytes, so only another file can reach the 1048576 of a piece. The killed
    // child could not clean up, so this test does not ask for an empty folder.
    for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
        largest = std::max(largest, entry.size());
    EXPECT_GE(largest, piece.size());
    // ... and none of it reached the file.
    EXPECT_EQ(ReadAll(target), QByteArray("old terms\r\n"));
}

TEST_F(AtomicFileTest, WriterReplacesTheOldFileOnlyWhenCommitted) {
    const QString path = Path("list.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("old\n")));
    {
        // The inner scope ends this writer through its destructor, which has to drop the two
        // things checked below: the new content and the temporary file.
        platform::AtomicFileWriter dropped(path);
        ASSERT_TRUE(dropped.open());
        ASSERT_TRUE(dropped.write(QByteArray("never seen\n")));
    } // gone without a commit
    EXPECT_EQ(ReadAll(path), QByteArray("old\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("list.txt")});

    platform::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write(QByteArray("one\n")));
    ASSERT_TRUE(writer.write(QByteArray("two\n")));
    EXPECT_EQ(ReadAll(path), QByteArray("old\n"));
    ASSERT_TRUE(writer.commit());
    EXPECT_EQ(ReadAll(path), QByteArray("one\ntwo\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("list.txt")});
}

} // namespace
