/*
 * Checks that FolderIsWritable tells the truth about a folder and does no harm while finding out.
 * The fixture gives each test a new folder, and the tests place a file, a link or a folder under
 * the probe's name before the call, then look at what is left.
 */
#include "update/WriteTest.h"
#include "RunAsNobody.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <unistd.h>

namespace {

class FolderIsWritableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The trailing slash is part of the input, as the probe's name is appended directly.
        folder_ = dir_.filePath(QStringLiteral("program")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(folder_));
        probe_ = folder_ + QStringLiteral("su-test.tmp");
        // Lies beside the tested folder and stands for a file that a link might lead to.
        outside_ = dir_.filePath(QStringLiteral("precious.txt"));
    }

    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a lost file fails the comparison with "keep
    // me".
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString folder_;
    QString probe_;
    QString outside_;
};

TEST_F(FolderIsWritableTest, WritableFolderPassesAndKeepsNoTestFile) {
    EXPECT_TRUE(FolderIsWritable(folder_));
    EXPECT_FALSE(QFileInfo::exists(probe_));
}

TEST_F(FolderIsWritableTest, MissingFolderFails) {
    EXPECT_FALSE(FolderIsWritable(dir_.filePath(QStringLiteral("gone")) + QLatin1Char('/')));
}

TEST_F(FolderIsWritableTest, LeftoverTestFileIsReplaced) {
    Write(probe_, "left from a crash");
    EXPECT_TRUE(FolderIsWritable(folder_));
    EXPECT_FALSE(QFileInfo::exists(probe_));
}

TEST_F(FolderIsWritableTest, LinkUnderTheTestNameIsNeverWrittenThrough) {
    Write(outside_, "keep me");
    ASSERT_TRUE(QFile::link(outside_, probe_));
    EXPECT_TRUE(FolderIsWritable(folder_));
    EXPECT_EQ(Read(outside_), QByteArray("keep me"));
    // The link itself must be gone, while its target keeps its bytes.
    EXPECT_FALSE(QFileInfo(probe_).isSymLink());
}

// Opening a dangling link for writing would normally create its target, so a file appearing at
// outside_ would reveal it.
TEST_F(FolderIsWritableTest, DanglingLinkDoesNotCreateItsTarget) {
    ASSERT_TRUE(QFile::link(outside_, probe_));
    EXPECT_TRUE(FolderIsWritable(folder_));
    EXPECT_FALSE(QFileInfo::exists(outside_));
}

TEST_F(FolderIsWritableTest, FolderUnderTheTestNameFailsAndStays) {
    // The inner folder keeps the probe's path from being an empty folder, which a plain rmdir
    // could remove.
    ASSERT_TRUE(QDir().mkpath(probe_ + QStringLiteral("/inner")));
    EXPECT_FALSE(FolderIsWritable(folder_));
    EXPECT_TRUE(QFileInfo(probe_ + QStringLiteral("/inner")).isDir());
}

TEST_F(FolderIsWritableTest, ReadOnlyFolderFails) {
    const QFileDevice::Permissions readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder_, readAndEnter));
    const auto writable = [this] { return FolderIsWritable(folder_) ? 1 : 0; };
    // File permissions do not bind root: as root, ask as an ordinary user.
    std::optional<int> answer;
    // QTemporaryDir makes its folder accessible to the owner only. As root, the parent is
    // therefore opened to others first, so that a 0 comes from the read-only folder and not from a
    // blocked path to it.
    if (geteuid() != 0)
        answer = writable();
    else if (QFile::setPermissions(dir_.path(), readAndEnter | QFileDevice::WriteOwner))
        answer = RunAsNobody(writable);
    // Write access is given back before the skip or the check can leave the test, so the temporary
    // folder can be cleaned up.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!answer) GTEST_SKIP() << "running as root and cannot try it as user 'nobody'";
    EXPECT_EQ(*answer, 0);
}

} // namespace
