// Byte order marks and UTF-16: what the matcher sees of a plain text file.
#include "ReadDocument.h"
#include "engine/readers/BomText.h"
#include "engine/readers/Sniff.h"
#include "engine/readers/StringSource.h"
#include "engine/readers/Utf16Decoder.h"

#include <gtest/gtest.h>

using namespace engine::readers;

namespace {

// The big-endian input is derived from `bytes`, so one case covers both byte orders with the same
// expected text.
struct Utf16Case {
    const char* name;
    std::string bytes; // UTF-16 LE without a byte order mark
    std::string utf8;
};

// Swaps the two bytes of each unit. An odd last byte has no partner and stays where it is, so
// OddByteAtEnd still ends in half a unit.
std::string Be(const std::string& le) {
    std::string be = le;
    for (size_t i = 0; i + 1 < be.size(); i += 2) std::swap(be[i], be[i + 1]);
    return be;
}

// U+FFFD in UTF-8, expected once for each lone surrogate or half unit.
const std::string kReplacement = "\xEF\xBF\xBD";

class Utf16Decoding : public testing::TestWithParam<Utf16Case> {};

// Every cut of the input into two pieces gives the same text: a unit or a surrogate
// pair split between reads is never lost or doubled.
TEST_P(Utf16Decoding, GivesTheSameUtf8WhereverTheInputIsCut) {
    for (bool bigEndian : {false, true}) {
        const std::string in = bigEndian ? Be(GetParam().bytes) : GetParam().bytes;
        // Both ends are included: cut 0 makes the first piece empty and cut in.size() the second.
        // A surrogate pair of 4 bytes is thus tried at 5 cuts, inside each unit and between the
        // two.
        for (size_t cut = 0; cut <= in.size(); ++cut) {
            Utf16Decoder decoder(bigEndian);
            std::string out;
            const auto* data = reinterpret_cast<const uint8_t*>(in.data());
            decoder.decode(data, cut, out);
            decoder.decode(data + cut, in.size() - cut, out);
            // A high surrogate or a single byte at the end of a piece may still be completed by
            // the next one. Only here is it certain that nothing follows, so HighAtEnd and
            // OddByteAtEnd depend on this call for their replacement.
            decoder.finish(out);
            EXPECT_EQ(out, GetParam().utf8) << "cut at " << cut << (bigEndian ? " (BE)" : " (LE)");
        }
    }
}

// Lengths are given because the bytes hold NULs, at which a plain literal would end. SurrogatePair
// is D83D DE00 in little-endian order: 0x10000 + (0x3D << 10) + 0x200 = U+1F600, four bytes in
// UTF-8. After a lone surrogate the next character must survive, hence the x and y.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Decoding,
    testing::Values(Utf16Case{"Ascii", std::string("h\0i\0\r\0\n\0", 8), "hi\r\n"},
                    Utf16Case{"TwoAndThreeBytes", std::string("\xE9\0\xAC\x20", 4), "\xC3\xA9\xE2\x82\xAC"},
                    Utf16Case{"SurrogatePair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
                    Utf16Case{"LoneHighThenText", std::string("\x3D\xD8x\0", 4), kReplacement + "x"},
                    Utf16Case{"LoneLow", std::string("\x00\xDEy\0", 4), kReplacement + "y"},
                    Utf16Case{"HighAtEnd", std::string("a\0\x3D\xD8", 4), "a" + kReplacement},
                    Utf16Case{"OddByteAtEnd", std::string("a\0b", 3), "a" + kReplacement},
                    Utf16Case{"Nul", std::string("\0\0", 2), std::string("\0", 1)}),
    [](const auto& info) { return info.param.name; });

struct BomCase {
    const char* name;
    std::string file;
    std::string text;
    BomText::Encoding encoding;
};

class ByteOrderMarks : public testing::TestWithParam<BomCase> {};

TEST_P(ByteOrderMarks, DecideWhatTheMatcherSees) {
    // Chunks of 1 and 2 are shorter than the 3-byte UTF-8 mark, and 1 also splits the two bytes of
    // a decoded é; 4096 takes each case in one read. The source is made anew each time, as
    // draining uses it up.
    for (size_t chunk : {1, 2, 3, 5, 4096}) {
        StringSource raw(GetParam().file);
        BomText text(raw);
        EXPECT_EQ(Drain(text, chunk), GetParam().text) << "chunk " << chunk;
        EXPECT_EQ(text.encoding(), GetParam().encoding);
        EXPECT_TRUE(text.failure().empty());
    }
}

// Dropping the mark changes nothing else: the \r\n after it stays. FF FE counts as a mark at the
// start only, and the first two bytes of a UTF-8 mark alone are passed on as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteOrderMarks,
    testing::Values(
        BomCase{"Utf8BomDropped", "\xEF\xBB\xBFterm\r\nx", "term\r\nx", BomText::Encoding::Utf8Bom},
        BomCase{"Utf16LeDecoded", std::string("\xFF\xFEt\0\xE9\0\n\0", 8), "t\xC3\xA9\n", BomText::Encoding::Utf16Le},
        BomCase{"Utf16BeDecoded", std::string("\xFE\xFF\0t\0\xE9\0\n", 8), "t\xC3\xA9\n", BomText::Encoding::Utf16Be},
        BomCase{"NoBomUnchanged", "plain \xFF\xFE text", "plain \xFF\xFE text", BomText::Encoding::Bytes},
        BomCase{"BomOnly", "\xEF\xBB\xBF", "", BomText::Encoding::Utf8Bom},
        BomCase{"ShorterThanABom", "\xEF\xBB", "\xEF\xBB", BomText::Encoding::Bytes},
        BomCase{"Empty", "", "", BomText::Encoding::Bytes}),
    [](const auto& info) { return info.param.name; });

struct SniffCase {
    const char* name;
    std::string head;
    Format format;
};

class Sniffing : public testing::TestWithParam<SniffCase> {};

// The sniffer is given bytes and a length, no file name, so a case can rest on nothing but its
// head.
TEST_P(Sniffing, DecidesByContentAlone) {
    const std::string& head = GetParam().head;
    EXPECT_EQ(SniffFormat(reinterpret_cast<const uint8_t*>(head.data()), head.size()), GetParam().format);
}

// Many cases come in pairs, a format and a near miss that must stay text: BZh needs a level digit,
// <html must end as a tag name, and header fields must not run into prose. EmptyZip has just the
// end record of a zip, and Tar puts its magic at offset 257, behind the fields of the first
// header. The Xz literal is split because the 7 would otherwise be read as part of the \xFD
// escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sniffing,
    testing::Values(SniffCase{"Pdf", "%PDF-1.7\n", Format::Pdf},
                    SniffCase{"PdfHeaderLaterIsText", "see %PDF-1.7", Format::Text},
                    SniffCase{"Zip", "PK\x03\x04rest", Format::Zip},
                    SniffCase{"EmptyZip", std::string("PK\x05\x06\0\0", 6), Format::Zip},
                    SniffCase{"SevenZip", "7z\xBC\xAF\x27\x1C", Format::SevenZip},
                    SniffCase{"Gzip", "\x1F\x8B\x08", Format::Gzip}, SniffCase{"Bzip2", "BZh91AY", Format::Bzip2},
                    SniffCase{"BzhWithoutLevelIsText", "BZhello", Format::Text},
                    SniffCase{"Xz",
                              std::string("\xFD"
                                          "7zXZ\0",
                                          6),
                              Format::Xz},
                    SniffCase{"Zstd", "\x28\xB5\x2F\xFD", Format::Zstd},
                    SniffCase{"Tar", std::string(257, 'x') + "ustar", Format::Tar},
                    SniffCase{"Utf16Text", "\xFF\xFEh\0", Format::Text}, SniffCase{"Empty", "", Format::Text},
                    SniffCase{"Mail", "Return-Path: <a@x>\nReceived: by x\n\tid 1\nFrom: a@x\n\nhi", Format::Mail},
                    SniffCase{"OneFieldIsText", "Note: call back\n\nabout the Subject: x\n", Format::Text},
                    SniffCase{"FieldsThenProseIsText", "From: me\nTo: you\nDear you, hi\n", Format::Text},
                    SniffCase{"Mbox", "From a@x Sat Jan  3 10:00:00 2027\nFrom: a@x\nTo: b@x\n\n", Format::Mbox},
                    SniffCase{"FromProseIsText", "From here on\nwe go: on\nand on\n", Format::Text},
                    SniffCase{"Html", "\xEF\xBB\xBF\n <!-- a -->\n<!doctype HTML>\n<p>x", Format::Html},
                    SniffCase{"Xhtml", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\"><body>", Format::Html},
                    SniffCase{"HtmlFragmentIsText", "<div>a part of a page</div>", Format::Text},
                    SniffCase{"HtmlxIsText", "<htmlx>", Format::Text}),
    [](const auto& info) { return info.param.name; });

} // namespace
