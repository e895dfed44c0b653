#include "platform/AtomicFile.h"
#include "platform/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeContentLeavingNoTemporaryFile) {
    const QString path = Path("settings.ini");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("first version, rather long\r\n")));
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("short\r\n")));
    EXPECT_EQ(ReadAll(path), QByteArray("short\r\n"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("settings.ini")});
}

TEST_F(AtomicFileTest, BinaryAndEmptyDataArriveUnchanged) {
    const QString path = Path("data.bin");
    QByteArray binary;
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
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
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
    const qint64 whole = 64 << 20;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // Tell the parent we are writing, then write far more than a moment allows.
        (void)!write(ready[1], "w", 1);
        for (;;) platform::WriteFileAtomically(target, QByteArray(whole, 'y'));
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Killed with a new content part written, wherever the writer puts it.
    const auto partWritten = [this, whole] {
        for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
            if (entry.size() > qint64(sizeof "old terms\r\n") && entry.size() < whole) return true;
        return false;
    };
    for (int waited = 0; waited < 60000 && !partWritten(); ++waited) usleep(1000);
    EXPECT_TRUE(partWritten()) << "no new content was seen on its way";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // Either the old content or a complete new one: never a part of either.
    const QByteArray content = ReadAll(target);
    EXPECT_TRUE(content == "old terms\r\n" || content == QByteArray(whole, 'y'));
}

TEST_F(AtomicFileTest, WriterReplacesTheOldFileOnlyWhenCommitted) {
    const QString path = Path("list.txt");
    ASSERT_TRUE(platform::WriteFileAtomically(path, QByteArray("old\n")));
    {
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
