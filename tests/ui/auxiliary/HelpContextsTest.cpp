/*
 * Checks how ContextTopicPath turns a help file and a context number into the path of a page. Each
 * table case gets its own temporary help folder, writes a map file if it has one, and compares the
 * path that comes back with the expected page. The later tests run on the help in TRAWLIX_HELP_DIR
 * instead: context 1 must lead to a page with a title, and links from page to page must lead to
 * files that exist.
 */
#include "ui/auxiliary/HelpContexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ContextCase {
    std::string name;
    const char* map; // nullptr: no map file
    int context;
    const char* expectedPage;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

class ContextTopicTest : public ::testing::TestWithParam<ContextCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        help_ = dir_.filePath(QStringLiteral("help"));
        ASSERT_TRUE(QDir().mkpath(help_));
        for (const char* page : {"index.html", "main-window.html", "viewer.html"})
            Write(help_ + QLatin1Char('/') + QLatin1String(page), "<html></html>");
        Write(dir_.filePath(QStringLiteral("outside.html")), "<html></html>");
    }

    // The file closes when the function returns, so the text is on disk before the code under test
    // reads it.
    static void Write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir_;
    QString help_;
};

TEST_P(ContextTopicTest, FindsThePageOrFallsBackToTheHelpFile) {
    const ContextCase& c = GetParam();
    if (c.map) Write(help_ + QStringLiteral("/contexts.map"), c.map);
    const QString helpFile = help_ + QStringLiteral("/index.html");
    EXPECT_EQ(ContextTopicPath(helpFile, c.context), help_ + QLatin1Char('/') + QLatin1String(c.expectedPage));
}

// In the CrLf case blanks surround both number and page: " 1 = viewer.html \r" must still give
// viewer.html.
INSTANTIATE_TEST_SUITE_P(
    Maps, ContextTopicTest,
    ::testing::Values(
        ContextCase{"MappedContext", "1=main-window.html\n2=viewer.html\n", 1, "main-window.html"},
        ContextCase{"SecondLine", "1=main-window.html\n2=viewer.html\n", 2, "viewer.html"},
        ContextCase{"BlanksAndCommentsAndCrLf", "# the contexts\r\n 1 = viewer.html \r\n", 1, "viewer.html"},
        ContextCase{"CommentedOutLineIgnored", "#1=viewer.html\n1=main-window.html\n", 1, "main-window.html"},
        ContextCase{"UnmappedContext", "2=viewer.html\n", 1, "index.html"},
        ContextCase{"NoMapFile", nullptr, 1, "index.html"},
        ContextCase{"MissingPage", "1=gone.html\n", 1, "index.html"},
        ContextCase{"PageOutsideTheHelpFolder", "1=../outside.html\n", 1, "index.html"},
        ContextCase{"NotANumber", "one=viewer.html\n", 1, "index.html"}),
    [](const ::testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

} // namespace

namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ShippedHelp, ContextOneIsAPageWithATitle) {
    const QString helpFile = QStringLiteral(TRAWLIX_HELP_DIR "/index.html");
    const QString topic = ContextTopicPath(helpFile, 1);
    EXPECT_TRUE(QFileInfo(topic).isFile());
    EXPECT_TRUE(ReadText(topic).contains(QStringLiteral("<title>")));
}

TEST(ShippedHelp, EveryLinkBetweenPagesLeadsToAPage) {
    const QDir help(QStringLiteral(TRAWLIX_HELP_DIR));
    const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
    // Stops here on a wrong or empty folder, where the loop below would pass without checking
    // anything.
    ASSERT_GE(pages.size(), 7);
    // Group 1 is the target without its anchor: href="viewer.html#keys" gives viewer.html. Targets
    // with a colon, such as https: ones, and bare anchors like "#top" do not match.
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#:]+)(?:#[^"]*)?")re"));
    int links = 0;
    for (const QString& page : pages) {
        const QString text = ReadText(help.filePath(page));
        EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            ++links;
            EXPECT_TRUE(QFileInfo(help.filePath(target)).isFile())
                << page.toStdString() << " links to missing " << target.toStdString();
        }
    }
    // With 7 pages at least 8 links must have been found.
    EXPECT_GT(links, pages.size()) << "the pattern no longer finds the links";
}

} // namespace
