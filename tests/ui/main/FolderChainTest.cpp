/*
 * Pins down how FolderChain turns a folder into the rows of a folder list, which subfolders it
 * shows and how it cleans up typed paths.
 */
#include "ui/main/FolderChain.h"

#include "QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FolderChainTest, ParentsDownToTheFolderThenItsSubfolders) {
    const QList<FolderChainEntry> entries = FolderChain::Build(QStringLiteral("/home/ann/"), {"Docs", "music"});
    // Stops here on a wrong count, since the loop below indexes three lists of five.
    ASSERT_EQ(entries.size(), 5);
    const QStringList paths{"/", "/home/", "/home/ann/", "/home/ann/Docs/", "/home/ann/music/"};
    const QStringList labels{"/", "home", "ann", "Docs", "music"};
    const QList<int> depths{0, 1, 2, 3, 3};
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].path, paths[i]);
        EXPECT_EQ(entries[i].label, labels[i]);
        EXPECT_EQ(entries[i].depth, depths[i]);
        // The first three entries are the way down to the folder and are open; the two subfolders
        // share depth 3 and are closed.
        EXPECT_EQ(entries[i].open, i < 3);
    }
    EXPECT_EQ(FolderChain::Build(QStringLiteral("/"), {}).size(), 1);
}

TEST(FolderChainTest, SubfoldersLeaveOutHiddenOnesAndSortLikeWindows) {
    QTemporaryDir dir;
    for (const char* name : {"beta", "Alpha", ".hidden", "alpha2", "Gamma"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(name)));
    // Sorted without regard to case: plain character order would put "Gamma" before "alpha2". The
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(FolderChain::VisibleSubfolders(dir.path()), (QStringList{"Alpha", "alpha2", "beta", "Gamma"}));
}

TEST(FolderChainTest, TypedPathsBecomeCleanAbsoluteFolders) {
    // The relative path is joined to the second argument, the double slash collapses, "old/.."
    // cancels out and a closing slash is added.
    EXPECT_EQ(FolderChain::NormalFolderPath(QStringLiteral("docs//old/../new"), QStringLiteral("/home/ann/")),
              QStringLiteral("/home/ann/docs/new/"));
    EXPECT_EQ(FolderChain::NormalFolderPath(QStringLiteral("/"), QStringLiteral("/x/")), QStringLiteral("/"));
    EXPECT_EQ(FolderChain::NormalFolderPath(QStringLiteral("/tmp"), QStringLiteral("/x/")), QStringLiteral("/tmp/"));
}

} // namespace
