/*
 * Checks how LoadUpdateSettings turns an ini file into gblUpdateSite and gblUpdaterToken. Each
 * case writes its text to a fresh temporary folder, points gblIniFile at it, loads, and compares
 * both globals with the expected values. A missing or refused value must give the default for that
 * key, and the file itself must come through untouched.
 */
#include "update/UpdateSettings.h"

#include "app/Globals.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SettingsCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    const char* fileText; // nullptr: no settings file
    const char* site;     // expected
    const char* token;    // expected
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(UpdateSettingsTest, ReadsValidValuesElseTheDefaults) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    globals.gblIniFile = dir.filePath(QStringLiteral("trawlix.ini"));
    const SettingsCase& c = GetParam();
    if (c.fileText) {
        // The inner scope closes the file, so its text is on disk before LoadUpdateSettings reads
        // it.
        QFile file(globals.gblIniFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.fileText);
    }
    const QByteArray before = c.fileText ? QByteArray(c.fileText) : QByteArray();

    LoadUpdateSettings();

    EXPECT_EQ(gblUpdateSite, QString::fromUtf8(c.site));
    EXPECT_EQ(gblUpdaterToken, QString::fromUtf8(c.token));
    // Read only: the file is neither created nor changed.
    QFile file(globals.gblIniFile);
    // Without a settings file, loading must not create one either.
    EXPECT_EQ(file.exists(), c.fileText != nullptr);
    if (c.fileText && file.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(file.readAll(), before);
    }
}

// Written out rather than taken from the program's constants, so a changed default fails here.
constexpr const char* kSite = "https://updates.example.com";
constexpr const char* kToken = "604817293514";

// The token cases close in on the accepted form from each side: 12 digits pass, while 5 digits, 13
// digits, or 11 digits and a letter fall back to the default. For the site, one trailing slash is
// dropped, but a path, a query or a user name causes the whole value to be refused.
INSTANTIATE_TEST_SUITE_P(
    Files, UpdateSettingsTest,
    ::testing::Values(
        SettingsCase{"NoFile", nullptr, kSite, kToken},
        SettingsCase{"NoKeys", "[General]\r\nDirectory=/tmp\r\n", kSite, kToken},
        SettingsCase{"BothSet", "[General]\r\nUpdate Site=https://dl.example.org\r\nUpdater Token=123456789012\r\n",
                     "https://dl.example.org", "123456789012"},
        SettingsCase{"KeysInAnyCase",
                     "[general]\r\nupdate site=https://dl.example.org\r\nUPDATER TOKEN=123456789012\r\n",
                     "https://dl.example.org", "123456789012"},
        SettingsCase{"TrailingSlashDropped", "[General]\r\nUpdate Site=https://dl.example.org/\r\n",
                     "https://dl.example.org", kToken},
        SettingsCase{"PlainHttpWithPort", "[General]\r\nUpdate Site=http://10.0.0.2:8080\r\n", "http://10.0.0.2:8080",
                     kToken},
        SettingsCase{"LocalFileRefused", "[General]\r\nUpdate Site=file:///etc/passwd\r\n", kSite, kToken},
        SettingsCase{"ScriptRefused", "[General]\r\nUpdate Site=javascript:alert(1)\r\n", kSite, kToken},
        SettingsCase{"CredentialsRefused", "[General]\r\nUpdate Site=https://user:pw@dl.example.org\r\n", kSite,
                     kToken},
        SettingsCase{"PathRefused", "[General]\r\nUpdate Site=https://dl.example.org/tx?x=1\r\n", kSite, kToken},
        SettingsCase{"ShortTokenRefused", "[General]\r\nUpdater Token=12345\r\n", kSite, kToken},
        SettingsCase{"LetterInTokenRefused", "[General]\r\nUpdater Token=12345678901a\r\n", kSite, kToken},
        SettingsCase{"ThirteenDigitsRefused", "[General]\r\nUpdater Token=1234567890123\r\n", kSite, kToken}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

} // namespace
