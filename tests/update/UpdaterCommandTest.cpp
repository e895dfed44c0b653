/*
 * Checks the text functions behind the update check: the notes address, the history page address
 * and the single parameter string for the updater. They are called with plain strings, so no
 * globals, files or message boxes are involved.
 */
#include "update/UpdaterCommand.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct CommandCase {
    std::string name;
    // Has no trailing slash; the expected addresses continue directly with "/tx".
    const char* site;
    const char* version;
    const char* notes;
    const char* parameters;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdaterCommandTest : public ::testing::TestWithParam<CommandCase> {};

// The token and program name are fixed, so the cases vary only in site and version. The notes
// address is checked alone and again as the second field of the parameters.
TEST_P(UpdaterCommandTest, BuildsTheNotesAddressAndTheFourFields) {
    const CommandCase& c = GetParam();
    const QString site = QString::fromUtf8(c.site);
    const QString version = QString::fromUtf8(c.version);
    EXPECT_EQ(UpdateNotesAddress(site, version), QString::fromUtf8(c.notes));
    EXPECT_EQ(UpdaterParameters(QStringLiteral("604817293514"), site, version, QStringLiteral("Trawlix")),
              QString::fromUtf8(c.parameters));
}

// Only the part before the first dot names the notes: 12.0.7 gives v12.rtf, not v1.rtf, and a
// version without dots, such as 4, is used whole. The third field still carries the full version.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdaterCommandTest,
    ::testing::Values(CommandCase{"MajorVersionNamesTheNotes", "https://updates.example.com", "3.6.2",
                                  "https://updates.example.com/tx/update/v3.rtf",
                                  "604817293514 | https://updates.example.com/tx/update/v3.rtf | 3.6.2 | Trawlix"},
                      CommandCase{"TwoDigitMajor", "http://mirror.example.org:8080", "12.0.7",
                                  "http://mirror.example.org:8080/tx/update/v12.rtf",
                                  "604817293514 | http://mirror.example.org:8080/tx/update/v12.rtf | 12.0.7 | Trawlix"},
                      CommandCase{"VersionWithoutDots", "https://updates.example.com", "4",
                                  "https://updates.example.com/tx/update/v4.rtf",
                                  "604817293514 | https://updates.example.com/tx/update/v4.rtf | 4 | Trawlix"}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(HistoryPageAddress, IsTheHistoryPageOfTheSite) {
    EXPECT_EQ(HistoryPageAddress(QStringLiteral("https://updates.example.com")),
              QStringLiteral("https://updates.example.com/tx/history.htm"));
}

} // namespace
