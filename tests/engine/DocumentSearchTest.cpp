// Searches through texts that are not plain bytes: files with a byte order mark, and,
// when asked, documents, compressed files and archives.
#include "SkipLines.h"
#include "TestFolder.h"
#include "readers/ArchiveFixture.h"
#include "readers/OfficeFixture.h"
#include "readers/PdfFixture.h"

#include "engine/FileScanner.h"
#include "engine/SearchEngine.h"
#include "engine/TermSet.h"
#include "engine/readers/DiskBudget.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>

namespace {

// What a test can change about a search. Tests set only what differs with designated initializers,
// and those must follow the order of the fields here, so moving a field breaks calls such as
// {.documents, .showFoundText, .readBuffer}.
struct Ask {
    bool documents = false;
    bool showFoundText = false;
    bool caseSensitive = false;
    size_t readBuffer = 1 << 20;
    size_t maxLineInMemory = 8 << 20;
    engine::readers::ReadLimits documentLimits = {};
};

class DocumentSearch : public testing::Test {
protected:
    // Runs one search over folder_ with fresh counters and a fresh gate, and returns the whole
    // results file, so tests compare paths, order and line ends exactly. The skip list is left in
    // skips_ until the next call.
    std::string search(const std::string& terms, const Ask& ask = {}) {
        engine::SearchOptions options;
        options.folder = folder_.path();
        options.termsText = terms;
        options.documents = ask.documents;
        options.showFoundText = ask.showFoundText;
        options.caseSensitive = ask.caseSensitive;
        options.limits.readBuffer = ask.readBuffer;
        options.limits.maxLineInMemory = ask.maxLineInMemory;
        options.limits.documents = ask.documentLimits;
        options.resultsFile = resultsPath();
        // skips_ outlives a single search, and some tests search several times. Cleared here, it
        // holds only what this run lists.
        skips_.lines.clear();
        options.skipped = &skips_;
        engine::ProgressCounters progress;
        engine::CancelGate gate;
        engine::SearchEngine(progress, gate).run(options);
        return ReadFile(resultsPath());
    }
    // The name is added to the folder's own path, so the results file lies beside the folder and
    // is not among the files searched.
    std::string resultsPath() const { return folder_.path() + ".found.txt"; }
    std::string p(const std::string& relative) const { return folder_.path() + "/" + relative; }
    // The block expected for one term in one text when found lines are not shown. The term must be
    // given in upper case, as the results write it: a search for "needle" is reported as "NEEDLE".
    std::string found(const std::string& relative, const std::string& term) const {
        return " \r\n" + p(relative) + "\r\n  Found: \"" + term + "\"\r\n";
    }
    // The results file is outside folder_, so it needs its own removal. For tests that never call
    // search there is no file, and the failed removal is ignored.
    void TearDown() override { std::remove(resultsPath().c_str()); }

    TestFolder folder_;
    SkipLines skips_; // what the last search listed as skipped
};

// The byte order mark, then two bytes for each code unit in the chosen order: U+00C9 becomes C9 00
// in little endian and 00 C9 in big endian. Surrogates would pass through as the units they are.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char hi = char(c >> 8), lo = char(c & 0xFF);
        // The braces build a string of exactly two characters, so the zero high byte of an ASCII
        // letter is kept and does not end the text.
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

struct EncodingCase {
    const char* name;
    std::string bytes;
};

class Encodings : public DocumentSearch, public testing::WithParamInterface<EncodingCase> {};

// Terms, line numbers and found lines as in the same text written in UTF-8, with or
// without documents.
TEST_P(Encodings, AreSearchedAsTheirUtf8Text) {
    folder_.write("a.txt", GetParam().bytes);
    for (const bool documents : {false, true}) {
        EXPECT_EQ(search("été\nneedle", {.documents = documents, .showFoundText = true}),
                  " \r\n" + p("a.txt") + "\r\n  Line: 1     Été first\r\n  Line: 3     the Needle here\r\n");
        // Without found lines there is a block for each term, in the order the terms were given:
        // NEEDLE comes first although ÉTÉ stands earlier in the text.
        EXPECT_EQ(search("needle\nété", {.documents = documents}), found("a.txt", "NEEDLE") + found("a.txt", "ÉTÉ"));
    }
}

// The same three lines in three encodings. The big endian one ends its lines with a bare \n and
// has no line end after the last, yet the expected output is the same, so results must not copy
// the text's own line ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    testing::Values(EncodingCase{"Utf8Bom", "\xEF\xBB\xBF\xC3\x89t\xC3\xA9 first\r\n\r\nthe Needle here\r\n"},
                    EncodingCase{"Utf16Le", Utf16(u"\u00C9t\u00E9 first\r\n\r\nthe Needle here\r\n", false)},
                    EncodingCase{"Utf16Be", Utf16(u"\u00C9t\u00E9 first\n\nthe Needle here", true)}),
    [](const auto& info) { return info.param.name; });

// A found line longer than the read buffer comes from the decoded text, not from the
// file's bytes at its offset: in memory, and past the memory limit from a temporary file.
TEST_F(DocumentSearch, AFoundLineOfADecodedTextLongerThanTheBufferIsItsOwnText) {
    // With the space before it, the hit has 99 + 1 = 100 characters ahead of it in the snippet.
    // The word, a space and 93 more make the other 100.
    const std::u16string lead(300, u'x');
    // The second line is 300 + 8 + 300 = 608 characters. A short line before it and two bytes per
    // character make its place in the file differ from its place in the decoded text, so a read at
    // the wrong offset would show.
    folder_.write("a.txt", Utf16(u"one\r\n" + lead + u" needle " + lead + u"\r\nlast", false));
    // The snippet: 100 characters up to the hit, 200 in all.
    const std::string expected =
        " \r\n" + p("a.txt") + "\r\n  Line: 2     " + std::string(99, 'x') + " needle " + std::string(93, 'x') + "\r\n";
    // 8 MiB holds the line in memory. 100 bytes is less than its 608 characters, which forces the
    // temporary file. Both ways must give the same snippet.
    for (const size_t inMemory : {size_t(8) << 20, size_t(100)})
        EXPECT_EQ(search("needle", {.showFoundText = true, .readBuffer = 64, .maxLineInMemory = inMemory}), expected)
            << inMemory;
}

// A dotless i upper-cases to an ASCII I: a plain file is searched again for it, a
// decoded text (read once) is searched for it from the start.
TEST_F(DocumentSearch, ADecodedCharacterThatUpperCasesToAsciiMatchesAnAsciiTerm) {
    folder_.write("a.txt", Utf16(u"\u0130 K\u0131T", false));
    folder_.write("b.txt", "\xEF\xBB\xBFK\xC4\xB1T");
    EXPECT_EQ(search("kit"), found("a.txt", "KIT") + found("b.txt", "KIT"));
}

// FF is also how a little endian mark starts, but a space follows it here instead of FE, so there
// is no mark. Both odd bytes must come out in the found line unchanged.
TEST_F(DocumentSearch, FilesWithoutAByteOrderMarkAreSearchedByteForByte) {
    // Not valid UTF-16 nor UTF-8: what matters is that nothing decodes it.
    folder_.write("a.txt", std::string("\xFF needle \xFE", 10));
    EXPECT_EQ(search("needle", {.showFoundText = true}),
              " \r\n" + p("a.txt") + "\r\n  Line: 1     \xFF needle \xFE\r\n");
}

TEST_F(DocumentSearch, DocumentsAreSearchedOnlyWhenAsked) {
    folder_.write("a.docx", MakeDocx("<w:p><w:r><w:t>the needle</w:t></w:r></w:p>"));
    // The same file gives nothing without the option and a hit with it, so the hit on the next
    // line comes from reading the format and not from the file's raw bytes.
    EXPECT_EQ(search("needle"), "");
    EXPECT_EQ(search("needle", {.documents = true}), found("a.docx", "NEEDLE"));
}

// The content comes from a function, not a ready string, so an archive or PDF is built only when
// its own case runs, not when the cases are registered.
struct FormatCase {
    const char* name;
    std::function<std::string()> make;
};

class Formats : public DocumentSearch, public testing::WithParamInterface<FormatCase> {};

// What a file is comes from its content: each is named "file.bin".
TEST_P(Formats, GiveTheirTextWithLineNumbers) {
    folder_.write("file.bin", GetParam().make());
    EXPECT_EQ(search("needle", {.documents = true, .showFoundText = true}),
              " \r\n" + p("file.bin") + "\r\n  Line: 2     a needle here\r\n");
}

// The cases share one expected result, so a new one must give "a needle here" as its second line,
// whatever a line is in its format: a line of a PDF page, a paragraph, or text up to a line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formats,
    testing::Values(
        FormatCase{"Pdf",
                   [] {
                       return MakePdf({{"first", "a needle here"}});
                   }},
        FormatCase{"Docx",
                   [] {
                       return MakeDocx("<w:p><w:r><w:t>first</w:t></w:r></w:p>"
                                       "<w:p><w:r><w:t>a needle here</w:t></w:r></w:p>");
                   }},
        FormatCase{"OpenDocumentText",
                   [] {
                       return MakeOpenDocument("application/vnd.oasis.opendocument.text",
                                               "<office:text><text:p>first</text:p>"
                                               "<text:p>a needle here</text:p></office:text>");
                   }},
        FormatCase{"Gzip",
                   [] {
                       // A single compressed file is not treated as a folder of members: its text
                       // is expected under the path of the file itself, with no "/x" after it.
                       return MakeArchive(Container::Single, {{"x", "first\na needle here\n"}}, "gzip");
                   }},
        FormatCase{"Xz",
                   [] {
                       return MakeArchive(Container::Single, {{"x", "first\na needle here"}}, "xz");
                   }},
        FormatCase{"Utf16InsideGzip",
                   [] {
                       return MakeArchive(Container::Single, {{"x", Utf16(u"first\r\na needle here", true)}}, "bzip2");
                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(DocumentSearch, ArchiveMembersHaveTheirOwnPathLinesNestedOnesJoinedAgain) {
    const std::string inner = MakeArchive(Container::Zip, {{"deep/c.txt", "needle"}});
    folder_.write("bundle.zip",
                  MakeArchive(Container::Zip, {{"docs/a.txt", "x\nneedle\n"},
                                               {"b.txt", "nothing"},
                                               {"inner.zip", inner},
                                               {"own.docx", MakeDocx("<w:p><w:r><w:t>needle</w:t></w:r></w:p>")}}));
    // A nested zip adds its name to the path like a folder, while a document inside the archive
    // stays one text under its own name. The blocks follow the order of the members, and b.txt,
    // which has no hit, leaves none.
    EXPECT_EQ(search("needle", {.documents = true}), found("bundle.zip/docs/a.txt", "NEEDLE") +
                                                         found("bundle.zip/inner.zip/deep/c.txt", "NEEDLE") +
                                                         found("bundle.zip/own.docx", "NEEDLE"));
    EXPECT_EQ(search("needle", {.documents = true, .showFoundText = true}),
              " \r\n" + p("bundle.zip/docs/a.txt") + "\r\n  Line: 2     needle\r\n \r\n" +
                  p("bundle.zip/inner.zip/deep/c.txt") + "\r\n  Line: 1     needle\r\n \r\n" +
                  p("bundle.zip/own.docx") + "\r\n  Line: 1     needle\r\n");
}

TEST_F(DocumentSearch, MailMessagesAttachmentsAndPagesHaveTheirOwnPathLines) {
    folder_.write("box.mbox",
                  "From a@x Sat Jan  3 10:00:00 2027\nFrom: a@x\nSubject: one\n\na needle\n\n"
                  "From b@x Sat Jan  3 10:01:00 2027\nFrom: b@x\nSubject: two\nContent-Type: multipart/mixed; "
                  "boundary=\"B\"\n\n--B\nContent-Type: text/plain\n\nbody\n--B\nContent-Type: multipart/encrypted; "
                  "boundary=\"E\"\n\n--E\n\nx\n--E--\n--B\nContent-Disposition: attachment; filename=\"n.txt\"\n\n"
                  "\nneedle\n--B--\n");
    folder_.write("page.html", "<!DOCTYPE html><title>t</title><p>a <b>ne</b>edle</p>");
    EXPECT_EQ(search("needle", {.documents = true, .showFoundText = true}),
              " \r\n" + p("box.mbox/1") + "\r\n  Line: 4     a needle\r\n \r\n" + p("box.mbox/2/n.txt") +
                  "\r\n  Line: 2     needle\r\n \r\n" + p("page.html") + "\r\n  Line: 2     a needle\r\n");
    // The encrypted part is listed under its message, and the attachment that follows it was still
    // found, so one unreadable part does not end the message.
    EXPECT_EQ(skips_.lines, p("box.mbox/2") + "\tencrypted\n");
}

// The counterpart of Formats: there a document has a name that says nothing, here the name claims
// a document and the content does not bear it out.
TEST_F(DocumentSearch, AFileNamedLikeADocumentThatIsTextIsSearchedAsText) {
    folder_.write("notes.docx", "plain needle\n");
    EXPECT_EQ(search("needle", {.documents = true}), found("notes.docx", "NEEDLE"));
}

// Each ends with a reason inside the scanner; the search goes on past it, and a name
// that climbs out of its archive is only a label under the archive's path.
TEST_F(DocumentSearch, HostileFilesDoNotStopTheSearch) {
    engine::readers::ReadLimits small;
    small.maxRatio = 100;
    small.ratioFloor = 1 << 20;
    // 3 MiB of one character deflates at close to 1000 to 1, well past the ratio of 100, and is
    // larger than the 1 MiB floor. The needle comes after it, so a hit here would mean the limit
    // did not stop the reader. The digits at the start of the names match the order of the
    // expected blocks.
    folder_.write("1-bomb.zip", MakeArchive(Container::Zip, {{"zeros.txt", std::string(3 << 20, '0') + "needle"}}));
    folder_.write("2-locked.zip", MakeArchive(Container::Zip, {{"secret.txt", "needle"}}, nullptr, "pw"));
    folder_.write("3-climb.tar", MakeArchive(Container::Tar, {{"../../out.txt", "needle"}}));
    folder_.write("4-cut.zip",
                  MakeArchive(Container::Zip, {{"a.txt", std::string(100000, 'x') + "needle"}}).substr(0, 200));
    // Four archives, one inside the other, must still be read to the end: `small` changes only the
    // ratio limits and leaves the depth at its default.
    const std::string deep = MakeArchive(Container::StoredZip, {{"d.txt", "needle"}});
    folder_.write(
        "5-deep.zip",
        MakeArchive(Container::StoredZip,
                    {{"1.zip", MakeArchive(Container::StoredZip,
                                           {{"2.zip", MakeArchive(Container::StoredZip, {{"3.zip", deep}})}})}}));
    folder_.write("6-good.txt", "needle");
    EXPECT_EQ(search("needle", {.documents = true, .showFoundText = true, .documentLimits = small}),
              " \r\n" + p("3-climb.tar/../../out.txt") + "\r\n  Line: 1     needle\r\n \r\n" +
                  p("5-deep.zip/1.zip/2.zip/3.zip/d.txt") + "\r\n  Line: 1     needle\r\n \r\n" + p("6-good.txt") +
                  "\r\n  Line: 1     needle\r\n");
    // Taken as a path, "3-climb.tar/../../out.txt" leads to out.txt next to the test folder. That
    // is where the member would land if it were unpacked under the archive's path.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() + "/../out.txt"));
}

// The texts of a file "f" a search finds "needle" in ("" for the file itself), and what
// it lists as skipped (the text's path inside "f", its reason).
struct LossCase {
    const char* name;
    std::function<std::string()> make;
    // In the order the results are expected to have, since the test joins them into one string.
    std::vector<std::string> found;
    std::vector<std::pair<std::string, std::string>> skipped;
    engine::readers::ReadLimits limits = {};
};

class NothingLost : public DocumentSearch, public testing::WithParamInterface<LossCase> {};

// Whatever ends a reader early is listed with its own reason, and whatever could still
// be read is searched: the texts before and after it, or the file's bytes when none
// of its text came out.
TEST_P(NothingLost, EveryEarlyEndIsListedAndTheRestSearched) {
    folder_.write("f", GetParam().make());
    std::string expected, listed;
    for (const std::string& text : GetParam().found) expected += found(text.empty() ? "f" : "f/" + text, "NEEDLE");
    // Writes a line as the skip list has it: the pair "a.txt" and "encrypted" becomes the path of
    // f, "/a.txt", a tab, "encrypted" and a line end.
    for (const auto& [text, reason] : GetParam().skipped)
        listed += p(text.empty() ? "f" : "f/" + text) + "\t" + reason + "\n";
    // Must run before the next check, because the search is what fills skips_.
    EXPECT_EQ(search("needle", {.documents = true, .documentLimits = GetParam().limits}), expected);
    EXPECT_EQ(skips_.lines, listed);
}

engine::readers::ReadLimits SmallRatio() {
    engine::readers::ReadLimits limits;
    limits.maxRatio = 100;
    limits.ratioFloor = 1 << 20;
    return limits;
}

// With a depth of 1, an archive inside the file is opened but one inside that is not.
engine::readers::ReadLimits Shallow() {
    engine::readers::ReadLimits limits;
    limits.maxDepth = 1;
    return limits;
}

// PDF helpers of `bytes` of address space.
engine::readers::ReadLimits PdfMemoryOf(uint64_t bytes) {
    engine::readers::ReadLimits limits;
    limits.maxPdfMemory = bytes;
    return limits;
}

// Temporary files of `bytes` at most at once.
engine::readers::ReadLimits DiskOf(uint64_t bytes) {
    engine::readers::ReadLimits limits;
    // Limits are copied from the case into the options and onwards. The shared pointer makes the
    // copies draw on one budget, where a plain number would give each copy its own.
    limits.disk = std::make_shared<engine::readers::DiskBudget>(bytes);
    return limits;
}

// A zip as it is when its writer stopped before the central directory. Its last member,
// when its sizes follow its data, cannot be told from a member cut short.
std::string WithoutCentralDirectory(const std::string& zip) {
    // PK 01 02 starts an entry of the central directory, so the cut leaves only the members with
    // their local headers. A member whose data held these four bytes would be cut too early, and a
    // zip without them comes back whole.
    return zip.substr(0, zip.find("PK\x01\x02"));
}

// At least n bytes of numbers that look random, one to a line: 0, 427799, 855598, 283394 and so
// on. They compress far less than a repeated letter, are the same on each run and, being digits,
// cannot contain the search term. The last line may run a few bytes past n.
std::string NoiseLines(size_t n) {
    std::string text;
    for (uint64_t i = 0; text.size() < n; ++i) text += std::to_string(i * 2654435761u % 1000003) + "\n";
    return text;
}

// Entity a stands for b and b for a, so expanding either would never end. The needle is in the
// paragraph before the reference, and the case expects it to be found although the XML is refused.
const std::string kEntityLoop = R"(<?xml version="1.0"?><!DOCTYPE w:document [<!ENTITY a "&b;"><!ENTITY b "&a;">]>)"
                                R"(<w:document xmlns:w="urn:w"><w:body><w:p><w:r><w:t>needle</w:t></w:r></w:p>)"
                                R"(<w:p><w:r><w:t>&a;</w:t></w:r></w:p><w:p><w:r><w:t>after</w:t></w:r></w:p>)"
                                R"(</w:body></w:document>)";

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingLost,
    testing::Values(
        LossCase{"EncryptedMiddleMember",
                 [] {
                     // The third value marks a member as encrypted. It stands between two readable
                     // ones to show that the reader goes on after it.
                     return MakeStoredZip({{"first.txt", "needle"}, {"a.txt", "needle", true}, {"last.txt", "needle"}});
                 },
                 {"first.txt", "last.txt"},
                 {{"a.txt", "encrypted"}}},
        LossCase{"OnlyAnEncryptedMemberSearchesTheBytes",
                 [] {
                     // The word is only in the member's name, which a zip stores unencrypted. No
                     // text comes out of the archive, so its bytes are searched and the hit
                     // belongs to the file itself.
                     return MakeStoredZip({{"needle.txt", "x", true}});
                 },
                 {""},
                 {{"needle.txt", "encrypted"}}},
        LossCase{"ZipBomb",
                 [] {
                     return MakeArchive(Container::Zip,
                                        {{"first.txt", "needle"}, {"zeros.txt", std::string(3 << 20, '0') + "needle"}});
                 },
                 {"first.txt"},
                 {{"zeros.txt", "over the size budget"}},
                 SmallRatio()},
        LossCase{"EntityLoopThenAParagraph",
                 [] {
                     return MakeArchive(Container::Zip,
                                        {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", kEntityLoop}});
                 },
                 {""},
                 {{"", "refused XML"}}},
        LossCase{"ElevenMegabyteTextRun",
                 [] { return MakeDocx("<w:p><w:r><w:t>" + std::string(11 << 20, 'x') + " needle</w:t></w:r></w:p>"); },
                 {""},
                 {}},
        LossCase{
            "DamagedPdf", [] { return std::string("%PDF-1.4\nnot a pdf, but a needle\n"); }, {""}, {{"", "damaged"}}},
        LossCase{"GzipThatGivesNoTextSearchesTheBytes",
                 [] { return std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03 needle, not deflate", 31); },
                 {""},
                 {{"", "damaged"}}},
        LossCase{"NestedTooDeep",
                 [] {
                     // The file opens l2.zip at the one level Shallow allows, and l3.zip is one
                     // too many. It is listed, but its bytes are still searched, and as the
                     // members are stored without compression the needle can be read in them.
                     const std::string l3 = MakeArchive(Container::StoredZip, {{"deep.txt", "needle"}});
                     const std::string l2 = MakeArchive(Container::StoredZip, {{"l3.zip", l3}});
                     return MakeArchive(Container::StoredZip, {{"l2.zip", l2}});
                 },
                 {"l2.zip/l3.zip"},
                 {{"l2.zip/l3.zip", "nested too deep"}},
                 Shallow()},
        LossCase{"ZipWithoutCentralDirectory",
                 [] {
                     // The first two members are followed by another, which shows where they end.
                     // The last has nothing after it, so it is listed as damaged although its data
                     // is complete.
                     return WithoutCentralDirectory(MakeArchive(
                         Container::Zip,
                         {{"a.txt", "needle"}, {"b/c.txt", NoiseLines(50000) + "needle"}, {"last.txt", "x"}}));
                 },
                 {"a.txt", "b/c.txt"},
                 {{"last.txt", "damaged"}}},
        LossCase{"HalfAZip",
                 [] {
                     const std::string zip = MakeArchive(
                         Container::Zip,
                         {{"a.txt", "needle"}, {"b.txt", "needle"}, {"c.txt", NoiseLines(400000) + "needle"}});
                     // The noise makes c.txt nearly the whole archive, so the middle falls inside
                     // it. The two small members before it are intact, and the needle at the end
                     // of c.txt is lost.
                     return zip.substr(0, zip.size() / 2);
                 },
                 {"a.txt", "b.txt"},
                 {{"c.txt", "damaged"}}},
        LossCase{"DocxCutShort",
                 [] {
                     // The footer is there to be the last member, the one that cannot be told from
                     // a cut one. The part with the text comes before it and is whole.
                     return WithoutCentralDirectory(MakeArchive(
                         Container::Zip, {{"[Content_Types].xml", "<Types/>"},
                                          {"word/document.xml", "<w:document xmlns:w=\"urn:w\"><w:body><w:p><w:r>"
                                                                "<w:t>needle</w:t></w:r></w:p></w:body></w:document>"},
                                          {"word/footer1.xml", "<w:ftr xmlns:w=\"urn:w\"/>"}}));
                 },
                 {""},
                 {{"", "damaged"}}},
        LossCase{"GzipOfZerosThenAWord",
                 [] {
                     // 512 zero bytes are exactly one tar block, and zero blocks are also how a
                     // tar ends. The content must be searched as text and not be taken for an
                     // empty archive.
                     return MakeArchive(Container::Single, {{"x", std::string(512, '\0') + "needle"}}, "gzip");
                 },
                 {""},
                 {}},
        LossCase{"XzOfZerosThenAWord",
                 [] {
                     return MakeArchive(Container::Single, {{"x", std::string(4096, '\0') + "needle"}}, "xz");
                 },
                 {""},
                 {}},
        LossCase{"PdfPageOverItsMemory",
                 [] {
                     // The needle is on the small first page and the memory runs out on the
                     // second. The hit must survive, and the reason must be the budget and not
                     // damage.
                     return MakePdfOfPages({PdfPage{"BT /F1 12 Tf 72 720 Td (needle) Tj ET\n"}, DensePage(612, 14400)});
                 },
                 {""},
                 {{"", "over the size budget"}},
                 PdfMemoryOf(100 << 20)},
        LossCase{"NestedZipOverTheDiskBudget",
                 [] {
                     // Over 200,000 bytes, stored without compression, against a disk budget of
                     // 100,000. The inner zip is listed and not searched, while the members on
                     // both sides of it are.
                     const std::string inner =
                         MakeArchive(Container::StoredZip, {{"in.txt", NoiseLines(200000) + "needle"}});
                     return MakeArchive(Container::StoredZip,
                                        {{"first.txt", "needle"}, {"in.zip", inner}, {"last.txt", "needle"}});
                 },
                 {"first.txt", "last.txt"},
                 {{"in.zip", "over the disk budget"}},
                 DiskOf(100000)},
        LossCase{
            "NestedZipsEachWithinTheDiskBudget",
            [] {
                // Each inner zip takes a little over 60,000 bytes, so one fits in 100,000 but two
                // do not. Both are found only if the space of the first is given back before the
                // second is read.
                const std::string inner = MakeArchive(Container::StoredZip, {{"in.txt", NoiseLines(60000) + "needle"}});
                return MakeArchive(Container::StoredZip, {{"a.zip", inner}, {"b.zip", inner}});
            },
            {"a.zip/in.txt", "b.zip/in.txt"},
            {},
            DiskOf(100000)},
        LossCase{"Lzma",
                 [] {
                     return MakeArchive(Container::Single, {{"x", "first\nneedle\n"}}, "lzma");
                 },
                 {""},
                 {}}),
    [](const auto& info) { return info.param.name; });

// The trouble a document gave, as the scanner tells it to its caller.
struct Scanned {
    // Positions in the list of terms, not in the text: 0 is "needle", the only term ScanOne has.
    // Hits in the members of an archive come in `members` instead.
    std::vector<uint32_t> found;
    std::vector<engine::MemberTerms> members;
    engine::DocumentTrouble trouble;
};

// Calls the scanner without the engine, to see the full reason that the skip list shortens to a
// word or two. Reading documents is switched on whatever the caller's limits say.
Scanned ScanOne(const TestFolder& folder, const std::string& name, engine::ScanLimits limits = {}) {
    const engine::TermSet terms({"needle"}, false);
    limits.readDocuments = true;
    engine::FileScanner scanner(terms, limits);
    Scanned out;
    // The scanner takes a directory descriptor and a name relative to it, so the descriptor has to
    // stay open until findTerms returns.
    const int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    out.trouble = scanner.findTerms(dir, name, out.found, out.members, {}).trouble;
    ::close(dir);
    return out;
}

TEST_F(DocumentSearch, ADamagedDocumentIsSearchedAsBytesAndSaysWhy) {
    folder_.write("bad.pdf", "%PDF-1.4\nnot a pdf, but a needle\n");
    const Scanned out = ScanOne(folder_, "bad.pdf");
    EXPECT_EQ(out.found, std::vector<uint32_t>{0});
    EXPECT_TRUE(out.trouble.readAsBytes);
    // Looks for a part of the reason only, so the rest of the wording may change; the whole text
    // is printed on failure.
    EXPECT_NE(out.trouble.reason.find("damaged PDF"), std::string::npos) << out.trouble.reason;
    EXPECT_EQ(search("needle", {.documents = true}), found("bad.pdf", "NEEDLE"));
}

TEST_F(DocumentSearch, AnArchiveThatFailsPartWayKeepsWhatWasFoundBeforeAndSaysWhy) {
    folder_.write("a.zip",
                  MakeArchive(Container::Zip, {{"first.txt", "needle"}, {"zeros.txt", std::string(3 << 20, '0')}}));
    engine::ScanLimits limits;
    limits.documents.maxRatio = 100;
    limits.documents.ratioFloor = 1 << 20;
    const Scanned out = ScanOne(folder_, "a.zip", limits);
    // An assertion that ends the test, since the next line reads members[0] and must not do so on
    // an empty list.
    ASSERT_EQ(out.members.size(), 1u);
    EXPECT_EQ(out.members[0].member, "first.txt");
    // One member had already been read when the limit struck, so the archive is not searched again
    // as raw bytes, unlike the damaged PDF in the test before.
    EXPECT_FALSE(out.trouble.readAsBytes);
    EXPECT_NE(out.trouble.reason.find("zeros.txt: expands"), std::string::npos) << out.trouble.reason;
}

// A long line of a text read once is kept in a temporary file while it is scanned;
// past the search's disk budget the rest of it is not, and that is told.
TEST_F(DocumentSearch, ALongLineKeptOnDiskStopsAtTheDiskBudgetAndSaysSo) {
    // The line is 300,015 bytes with a hit at each end. The first is within any budget, so the
    // file must be found both times; only what is listed as skipped differs.
    const std::string line = "needle " + std::string(300000, 'x') + " needle\n";
    folder_.write("long.gz", MakeArchive(Container::Single, {{"x", line}}, "gzip"));
    // Both limits are 64 KiB, far below the length of the line, so it cannot be held in memory and
    // has to go to disk.
    Ask ask{.documents = true, .showFoundText = true, .readBuffer = 1 << 16, .maxLineInMemory = 1 << 16};
    for (const auto& [budget, listed] :
         {std::pair<uint64_t, std::string>{100000, p("long.gz") + "\tover the disk budget\n"},
          std::pair<uint64_t, std::string>{1 << 20, ""}}) {
        // A new budget for each round, so nothing used in the first counts against the second.
        // 100,000 bytes are too few for the line and 1 MiB is enough.
        ask.documentLimits = DiskOf(budget);
        EXPECT_NE(search("needle", ask).find(p("long.gz")), std::string::npos) << budget;
        EXPECT_EQ(skips_.lines, listed) << budget;
    }
}

TEST_F(DocumentSearch, ACancelStopsTheScanInsideADocument) {
    // At 64 KiB a read, the 4 MiB of text take about 64 reads, which leaves plenty of room to stop
    // early. The needle is at the very end, so finding it would mean that the cancel was ignored.
    folder_.write("big.gz", MakeArchive(Container::Single, {{"x", std::string(4 << 20, 'a') + "needle"}}, "gzip"));
    const engine::TermSet terms({"needle"}, false);
    engine::ScanLimits limits;
    limits.readDocuments = true;
    limits.readBuffer = 1 << 16;
    engine::FileScanner scanner(terms, limits);
    std::vector<uint32_t> found;
    std::vector<engine::MemberTerms> members;
    int asked = 0;
    const int dir = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The callback says stop on its fourth call. The count checked below allows a few more calls
    // while the readers unwind, but not one for each buffer of the text.
    const auto status = scanner.findTerms(dir, "big.gz", found, members, [&] { return ++asked > 3; }).status;
    ::close(dir);
    EXPECT_EQ(status, engine::FileScanner::Status::Aborted);
    EXPECT_TRUE(found.empty());
    EXPECT_LT(asked, 10);
}

// The other side of the trouble tests: a scanner that gave a reason for every file would pass
// those and fail here.
TEST_F(DocumentSearch, PlainTextAndGoodDocumentsHaveNoTrouble) {
    folder_.write("a.txt", "needle");
    folder_.write("b.gz", MakeArchive(Container::Single, {{"x", "needle"}}, "gzip"));
    for (const char* name : {"a.txt", "b.gz"}) {
        const Scanned out = ScanOne(folder_, name);
        EXPECT_EQ(out.trouble.reason, "") << name;
        EXPECT_FALSE(out.trouble.readAsBytes) << name;
    }
}

} // namespace
