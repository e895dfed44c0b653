#include "app/FolderPath.h"
#include "app/LosslessText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct SlashCase {
    QString folder;
    QString expected;
    friend void PrintTo(const SlashCase& c, std::ostream* out) { PrintTo(c.folder, out); }
};

class WithTrailingSlashTest : public ::testing::TestWithParam<SlashCase> {};

// Folder names outside ASCII, and names whose bytes are not UTF-8 at all, must come
// back exactly as they went in, with one "/" at the end.
TEST_P(WithTrailingSlashTest, AddsOneSlashAndKeepsTheName) {
    EXPECT_EQ(WithTrailingSlash(GetParam().folder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WithTrailingSlashTest,
    ::testing::Values(SlashCase{QString(), QStringLiteral("/")}, SlashCase{QStringLiteral("/"), QStringLiteral("/")},
                      SlashCase{QStringLiteral("/tmp"), QStringLiteral("/tmp/")},
                      SlashCase{QStringLiteral("/tmp/"), QStringLiteral("/tmp/")},
                      SlashCase{QStringLiteral(u"/home/zoë/日本"), QStringLiteral(u"/home/zoë/日本/")},
                      SlashCase{QStringLiteral(u"/a/\U0001F600"), QStringLiteral(u"/a/\U0001F600/")},
                      SlashCase{DecodeLossless("/old/caf\xe9"), DecodeLossless("/old/caf\xe9/")}));

} // namespace
