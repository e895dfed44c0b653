#include "ui/viewer/ContainingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ContainingCase {
    const char* name;
    const char* pathLine; // below the test's folder
    const char* opens;    // below the test's folder
};

class ContainingFileTable : public testing::TestWithParam<ContainingCase> {};

// A folder with a file "bundle.zip", a folder "docs" and a file "docs/a.txt", and names
// holding line ends: a folder "new\nlines" with "one\nend.txt", and "two\rends.txt"
// beside "two\nends.txt".
TEST_P(ContainingFileTable, IsTheLongestLeadingPartThatIsAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("new\nlines")));
    for (const char* name : {"bundle.zip", "docs/a.txt", "new\nlines/one\nend.txt", "two\rends.txt", "two\nends.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray root = dir.path().toUtf8() + '/';
    EXPECT_EQ(viewer::ContainingFile(root + GetParam().pathLine), root + GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContainingFileTable,
    testing::Values(ContainingCase{"AFileIsItself", "docs/a.txt", "docs/a.txt"},
                    ContainingCase{"AMemberIsItsArchive", "bundle.zip/docs/inner.txt", "bundle.zip"},
                    ContainingCase{"ANestedMemberIsTheOutermostArchive", "bundle.zip/in.zip/a.txt", "bundle.zip"},
                    ContainingCase{"AMemberWithDotDotIsItsArchive", "bundle.zip/../../x.txt", "bundle.zip"},
                    ContainingCase{"AFolderIsItself", "docs", "docs"},
                    ContainingCase{"AMissingFileInAFolderStaysAsItIs", "docs/gone.txt", "docs/gone.txt"},
                    ContainingCase{"NothingThereStaysAsItIs", "gone/x.zip/a.txt", "gone/x.zip/a.txt"},
                    // The results file writes a line end in a name as "?".
                    ContainingCase{"LineEndsAsQuestionMarksOpenTheOneFittingName", "new?lines/one?end.txt",
                                   "new\nlines/one\nend.txt"},
                    ContainingCase{"TwoFittingNamesOpenNeither", "two?ends.txt", "two?ends.txt"},
                    ContainingCase{"AQuestionMarkFittingNothingStaysAsItIs", "docs/a?txt", "docs/a?txt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
