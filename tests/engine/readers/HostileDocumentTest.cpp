// Files made to hurt a reader: each ends with a reason (or harmless text), never with
// a crash, a hang, a file written, or memory that grows with what the file claims.
#include "ArchiveFixture.h"
#include "OfficeFixture.h"
#include "PdfFixture.h"
#include "ReadDocument.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using engine::readers::ReadLimits;
using Status = engine::readers::DocumentReader::Status;
using Texts = std::vector<std::pair<std::string, std::string>>;

namespace {

// The limits are low so that a few megabytes are enough to pass them: 4 MiB (4194304 bytes) in
// total, or more than 100 bytes out for each byte in. The 3 MiB cases stay under the total and so
// test the ratio; the 5 MiB case tests the total.
ReadLimits SmallLimits() {
    ReadLimits limits;
    limits.maxExtractedBytes = 4 << 20;
    limits.maxRatio = 100;
    limits.ratioFloor = 1 << 20;
    return limits;
}

// The bytes come from a function, so each archive is built when its test runs and not when the
// cases are registered. The reason is matched as a substring, so a case gives only the part of the
// message it depends on.
struct HostileCase {
    const char* name;
    std::function<std::string()> make;
    Status status;
    const char* reasonHas;
};

class HostileFiles : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileFiles, EndWithAReason) {
    const ReadOutcome out = ReadDocument(GetParam().make(), SmallLimits());
    EXPECT_EQ(out.result.status, GetParam().status);
    EXPECT_NE(out.result.reason.find(GetParam().reasonHas), std::string::npos) << out.result.reason;
}

// Fills with the character '0', not with NUL bytes, so the content is plain text that still
// compresses extremely well.
std::string Zeros(size_t n) {
    return std::string(n, '0');
}

// Computes the standard CRC-32 bit by bit over n bytes starting at from. The caller must keep from
// + n within the string, as the loop does not check it.
uint32_t Crc32(const std::string& bytes, size_t from, size_t n) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = from; i < from + n; ++i) {
        // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed,
        // and would flip the upper 24 bits too.
        crc ^= static_cast<unsigned char>(bytes[i]);
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A valid 7z whose start header claims a header of 64 GB, its checksum made right.
std::string SevenZipClaimingAHugeHeader() {
    std::string bytes = MakeArchive(Container::SevenZip, {{"a.txt", "alpha"}});
    const uint64_t huge = uint64_t{64} << 30;
    // The header size is a little-endian 64-bit field at offset 20. 64 GB is 2 to the power of 36,
    // so byte 24 becomes 0x10 and the other seven become zero.
    for (int i = 0; i < 8; ++i) bytes[20 + i] = static_cast<char>(huge >> (8 * i));
    // The checksum at offset 8 covers bytes 12 to 31, which include the size just changed, so it
    // has to be computed after that change. With the old checksum the file could be refused for a
    // mismatch before its claimed size matters.
    const uint32_t crc = Crc32(bytes, 12, 20);
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>(crc >> (8 * i));
    return bytes;
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFiles,
    testing::Values(
        HostileCase{"ZipBomb",
                    [] {
                        // Deflate shrinks a run of one character by far more than 100 times, while
                        // 3 MiB remains below the 4 MiB total, so the ratio has to be what ends
                        // this read.
                        return MakeArchive(Container::Zip, {{"zeros.txt", Zeros(3 << 20)}});
                    },
                    Status::Failed, "zeros.txt: expands more than 100 times"},
        HostileCase{"GzipPastTheTotal",
                    [] {
                        std::string text;
                        // Changing numbers compress much less than a run of zeros, so this text
                        // passes the total limit without passing the ratio first.
                        for (uint64_t i = 0; text.size() < (5u << 20); ++i) text += std::to_string(i * 7919) + "\n";
                        return MakeArchive(Container::Single, {{"x", text}}, "gzip");
                    },
                    Status::Failed, "expands to more than 4194304 bytes"},
        HostileCase{"BombInsideANestedZip",
                    [] {
                        // The outer zip is stored, so only the inner one has a high ratio. The
                        // expected reason joins both names with a slash to show where the trouble
                        // lies.
                        return MakeArchive(Container::StoredZip,
                                           {{"in.zip", MakeArchive(Container::Zip, {{"z", Zeros(3 << 20)}})}});
                    },
                    Status::Failed, "in.zip/z: expands"},
        HostileCase{"EncryptedMember",
                    [] {
                        // The password goes only to the archive maker; ReadDocument is given none.
                        return MakeArchive(Container::Zip, {{"secret.txt", "hidden"}}, nullptr, "pw");
                    },
                    Status::Failed, "secret.txt: encrypted"},
        HostileCase{"TruncatedZip",
                    [] {
                        // A zip keeps its central directory and end record at the end of the file,
                        // so the first half lacks the end record.
                        std::string zip = MakeArchive(Container::Zip, {{"a.txt", Zeros(100000) + "tail"}});
                        return zip.substr(0, zip.size() / 2);
                    },
                    Status::Failed, ""},
        HostileCase{"SevenZipHeaderLargerThanTheFile", SevenZipClaimingAHugeHeader, Status::Failed,
                    "damaged 7z header: it claims more than the file holds"},
        HostileCase{"DamagedPdf", [] { return std::string("%PDF-1.4\nnot a pdf at all\n"); }, Status::Failed,
                    "damaged PDF"},
        HostileCase{"LockedPdf", [] { return MakePdf({{"Secret"}}, true); }, Status::Failed, "encrypted PDF"},
        HostileCase{"DamagedXml", [] { return MakeDocx("<w:p><w:t>open"); }, Status::Failed, "word/document.xml: "},
        HostileCase{"BookWithoutPackage",
                    [] {
                        return MakeArchive(Container::Zip, {{"mimetype", "application/epub+zip"}});
                    },
                    Status::Failed, "book without a package document"}),
    [](const auto& info) { return info.param.name; });

// Below the depth limit a container is opened; past it, its bytes are searched as they are.
TEST(NestedArchives, StopOpeningAtTheDepthLimit) {
    // With a depth of 1, l2.zip is opened inside the outer zip but l3.zip is not. The one text is
    // therefore the whole of l3.zip, byte for byte, and deep.txt never appears as a path.
    const std::string level3 = MakeArchive(Container::StoredZip, {{"deep.txt", "deep\n"}});
    const std::string level2 = MakeArchive(Container::StoredZip, {{"l3.zip", level3}});
    const std::string level1 = MakeArchive(Container::StoredZip, {{"l2.zip", level2}});
    ReadLimits limits;
    limits.maxDepth = 1;
    const ReadOutcome out = ReadDocument(level1, limits);
    EXPECT_EQ(out.result.status, Status::Read) << out.result.reason;
    // This must be an ASSERT, since the lines below index the first text and would read past an
    // empty vector.
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0].first, "l2.zip/l3.zip");
    EXPECT_EQ(out.texts[0].second, level3);
}

// A member named to climb out of the folder is a label only: nothing is written.
TEST(MemberPaths, WithDotDotAreLabelsOnly) {
    // The process id keeps a file left by something else from being taken for one written by this
    // run.
    const std::string name = "escape-" + std::to_string(::getpid()) + ".txt";
    const ReadOutcome out =
        ReadDocument(MakeArchive(Container::Tar, {{"../../" + name, "out\n"}, {"/etc/abs.txt", "abs\n"}}));
    // The dots stay in the label as they were, while the absolute path loses its leading slash.
    EXPECT_EQ(out.texts, (Texts{{"../../" + name, "out\n"}, {"etc/abs.txt", "abs\n"}}));
    namespace fs = std::filesystem;
    // These are the folders where two steps up could land, starting from the working folder or the
    // temporary one, and the root as well.
    for (const fs::path& where :
         {fs::current_path(), fs::current_path().parent_path(), fs::current_path().parent_path().parent_path(),
          fs::temp_directory_path(), fs::temp_directory_path().parent_path(), fs::path("/")})
        EXPECT_FALSE(fs::exists(where / name)) << where;
}

// An entity naming a local file is never fetched, and an entity bomb never expands.
TEST(XmlEntities, AreNeitherLoadedNorExpanded) {
    TestFolder folder;
    // The file exists and the entity holds its real path, so a parser that loads external entities
    // would find the text and fail the test.
    const std::string secret = folder.write("secret.txt", "TOPSECRET");
    const std::string documentXml =
        "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY x SYSTEM \"file://" + secret +
        "\">]><w:document xmlns:w=\"urn:w\"><w:body><w:p><w:r><w:t>a&x;b</w:t></w:r></w:p></w:body></w:document>";
    const ReadOutcome fileEntity = ReadDocument(
        MakeArchive(Container::Zip, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", documentXml}}));
    ASSERT_EQ(fileEntity.texts.size(), 1u);
    EXPECT_EQ(fileEntity.texts[0].second.find("TOPSECRET"), std::string::npos);

    // Each level refers ten times to the one below, so l9 would stand for 10 to the power of 9
    // copies of "lol", about 3 GB, from a document of about a kilobyte.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE w:document [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k) refs += "&l" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    laughs += "]><w:document xmlns:w=\"urn:w\"><w:body><w:p><w:r><w:t>&l9;</w:t></w:r></w:p></w:body></w:document>";
    const ReadOutcome bomb =
        ReadDocument(MakeArchive(Container::Zip, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", laughs}}));
    // Only the size is checked: a refused document with no texts passes as well as one with a
    // short text.
    for (const auto& [inner, text] : bomb.texts) EXPECT_LT(text.size(), 1000u);
}

// The check answers no twice and yes from the third time on, so the read starts and is then
// cancelled. In chunks of 4096 the full 1 MiB takes 256 reads, so the text handed over must be a
// partial one.
TEST(Cancel, StopsALongExtraction) {
    int asked = 0;
    const ReadOutcome out = ReadDocument(
        MakeArchive(Container::Single, {{"x", Zeros(1 << 20)}}, "gzip"), {}, [&] { return ++asked > 2; }, 4096);
    EXPECT_EQ(out.result.status, Status::Cancelled);
    EXPECT_EQ(out.result.reason, "cancelled");
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_LT(out.texts[0].second.size(), 1u << 20);
}

struct CancelCase {
    const char* name;
    std::function<std::string()> make;
};

class CancelEveryReader : public testing::TestWithParam<CancelCase> {};

// Here the very first check already says yes. A reader may still hand over a text, but it must be
// empty.
TEST_P(CancelEveryReader, EndsWithCancelled) {
    const ReadOutcome out = ReadDocument(GetParam().make(), {}, [] { return true; });
    EXPECT_EQ(out.result.status, Status::Cancelled) << out.result.reason;
    for (const auto& [inner, text] : out.texts) EXPECT_EQ(text, "") << inner;
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelEveryReader,
                         testing::Values(CancelCase{"Pdf",
                                                    [] {
                                                        return MakePdf({{"one"}, {"two"}});
                                                    }},
                                         CancelCase{"Docx",
                                                    [] { return MakeDocx("<w:p><w:r><w:t>x</w:t></w:r></w:p>"); }},
                                         CancelCase{"Tar",
                                                    [] {
                                                        return MakeArchive(Container::Tar, {{"a.txt", "a"}});
                                                    }},
                                         CancelCase{"SevenZip",
                                                    [] {
                                                        return MakeArchive(Container::SevenZip, {{"a.txt", "a"}});
                                                    }}),
                         [](const auto& info) { return info.param.name; });

} // namespace
