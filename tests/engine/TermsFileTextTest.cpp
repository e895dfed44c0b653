// Terms files in the encodings editors save them in.
#include "TestFolder.h"

#include "engine/TermsFileText.h"

#include <gtest/gtest.h>

namespace {

// The decoding cases build their input in several forms, so the bytes, not the spelling of the
// literal, are what counts.
struct Encoded {
    // Becomes part of the test's name in GoogleTest, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    // Input holding zero bytes has to be built with an explicit length, since a bare literal would
    // end at its first zero.
    std::string bytes;
    std::string text;
};

class TermsBytes : public testing::TestWithParam<Encoded> {};

TEST_P(TermsBytes, DecodeToUtf8) {
    EXPECT_EQ(engine::DecodeTermsBytes(GetParam().bytes), GetParam().text);
}

// Bytes FF FE 3D D8 00 DE are the units D83D DE00, a pair for U+1F600, hence F0 9F 98 80. In the
// lone case D83D is followed by 0078, and a single byte is left over, so each of the two gives EF
// BF BD around the x. Some literals are split after an escape because c, a and f would be read as
// further hex digits.
INSTANTIATE_TEST_SUITE_P(Cases, TermsBytes,
                         testing::Values(Encoded{"PlainBytesStayAsTheyAre", "caf\xE9\r\nx", "caf\xE9\r\nx"},
                                         Encoded{"Utf8MarkIsDropped",
                                                 "\xEF\xBB\xBF"
                                                 "caf\xC3\xA9",
                                                 "caf\xC3\xA9"},
                                         Encoded{"Utf16LittleEndian",
                                                 std::string("\xFF\xFE"
                                                             "c\0\xE9\0\r\0\n\0",
                                                             10),
                                                 "c\xC3\xA9\r\n"},
                                         Encoded{"Utf16BigEndian", std::string("\xFE\xFF\0c\0\xE9", 6), "c\xC3\xA9"},
                                         Encoded{"SurrogatePairIsOneCharacter",
                                                 std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
                                         Encoded{"LoneSurrogateAndOddByteBecomeReplacements",
                                                 std::string("\xFF\xFE\x3D\xD8x\0y", 7), "\xEF\xBF\xBDx\xEF\xBF\xBD"},
                                         Encoded{"MarkAlone", "\xFF\xFE", ""}),
                         [](const testing::TestParamInfo<Encoded>& info) { return info.param.name; });

TEST(TermsFileRead, NamesTheFileAndTheReason) {
    TestFolder folder;
    const engine::TermsFileText missing = engine::ReadTermsFile(folder.path() + "/none.txt");
    EXPECT_FALSE(missing.read);
    // The reason is the system's own wording for the error, so this comparison depends on the
    // platform's message text.
    EXPECT_EQ(missing.error, folder.path() + "/none.txt: No such file or directory");
    const engine::TermsFileText directory = engine::ReadTermsFile(folder.path());
    EXPECT_FALSE(directory.read);
    EXPECT_EQ(directory.error, folder.path() + ": Is a directory");
    const engine::TermsFileText file = engine::ReadTermsFile(folder.write("t.txt", "\xEF\xBB\xBFone\n"));
    EXPECT_TRUE(file.read);
    EXPECT_EQ(file.text, "one\n");
    EXPECT_TRUE(file.identity.known());
}

} // namespace
