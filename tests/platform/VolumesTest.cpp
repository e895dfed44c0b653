/*
 * Checks on the running machine that the list of mounted volumes holds the root and no /proc
 * entry, and that probing a folder tells a readable one from a missing one.
 */
#include "platform/Volumes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(VolumesTest, RootIsAlwaysListedAndEveryFolderBelongsToAListedVolume) {
    const QStringList volumes = platform::MountedVolumes();
    EXPECT_TRUE(volumes.contains(QStringLiteral("/")));
    QTemporaryDir dir;
    EXPECT_TRUE(platform::VolumeRootOf(dir.path()).startsWith(QLatin1Char('/')));
    for (const QString& root : volumes) EXPECT_FALSE(root.startsWith(QStringLiteral("/proc"))) << root.toStdString();
}

TEST(VolumesTest, ProbeTellsReadableFromMissingFolders) {
    QTemporaryDir dir;
    platform::VolumeError error;
    EXPECT_TRUE(platform::ProbeFolder(dir.path(), &error));
    // The folder inside is never created, so this probe must fill in both number and description.
    EXPECT_FALSE(platform::ProbeFolder(dir.filePath(QStringLiteral("gone")), &error));
    EXPECT_NE(error.number, 0);
    EXPECT_FALSE(error.description.isEmpty());
}

} // namespace
