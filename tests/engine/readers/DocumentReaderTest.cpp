// Each reader on a document made by the test, the labels of archive members, and the
// hostile files every reader must end with a reason instead of a crash or a hang.
#include "ArchiveFixture.h"
#include "OfficeFixture.h"
#include "PdfFixture.h"
#include "ReadDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using engine::readers::ReadLimits;
using Status = engine::readers::DocumentReader::Status;
using Texts = std::vector<std::pair<std::string, std::string>>;

namespace {

// Ends with a line end, so a compressed copy must come back byte for byte, with nothing added or
// trimmed.
const std::string kPlain = "first line\nsecond line with a part number X-17\n";

struct FormatCase {
    const char* name;
    // A function instead of finished bytes: the document is made inside the test body, so an
    // exception from a fixture fails that one case.
    std::function<std::string()> make;
    // Pairs of label and text. The label is empty when the file itself is the document and holds
    // the member's path when it comes from an archive.
    Texts texts;
};

class Formats : public testing::TestWithParam<FormatCase> {};

// The texts are compared whole, so a missing label, an extra line or a different order fails the
// case just as a wrong word does.
TEST_P(Formats, HandOutTheirTextAsLines) {
    const ReadOutcome out = ReadDocument(GetParam().make());
    EXPECT_EQ(out.result.status, Status::Read) << out.result.reason;
    EXPECT_EQ(out.texts, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, Formats,
    testing::Values(
        FormatCase{"Pdf",
                   [] {
                       // The second page follows the first without a blank line or page mark.
                       // Parentheses delimit strings in PDF, so "(x)" also shows that they survive
                       // the round trip.
                       return MakePdf({{"Alpha line", "Beta (x) line"}, {"Second page"}});
                   },
                   {{"", "Alpha line\nBeta (x) line\nSecond page\n"}}},
        FormatCase{"Docx",
                   [] {
                       // Runs of one paragraph join without a gap, an empty paragraph gives an
                       // empty line, and a tab or break inside a run becomes that character. In
                       // the table, cells are separated by a tab and the paragraphs of one cell by
                       // a space, so a row stays on one line. The tab under the paragraph
                       // properties only defines a tab stop, and the PAGE field instruction is no
                       // visible text: both are left out.
                       return MakeDocx(
                           R"(<w:p><w:r><w:t>Hello</w:t></w:r><w:r><w:t xml:space="preserve"> world</w:t></w:r></w:p>)"
                           R"(<w:p/><w:p><w:r><w:t>A</w:t><w:tab/><w:t>B</w:t><w:br/><w:t>C</w:t></w:r></w:p>)"
                           R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>r1c1</w:t></w:r></w:p><w:p><w:r><w:t>more</w:t>)"
                           R"(</w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>r1c2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
                           R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="720"/></w:tabs></w:pPr>)"
                           R"(<w:r><w:instrText>PAGE</w:instrText><w:t>End</w:t></w:r></w:p>)");
                   },
                   {{"", "Hello world\n\nA\tB\nC\nr1c1 more\tr1c2\nEnd\n"}}},
        FormatCase{"DocxNotesHeadersFooters",
                   [] {
                       const auto part = [](const char* root, const char* text) {
                           return std::string("<w:") + root + " xmlns:w=\"urn:w\"><w:p><w:r><w:t>" + text +
                                  "</w:t></w:r></w:p></w:" + root + ">";
                       };
                       // The parts are passed in exactly the reverse of the expected order, so the
                       // result can't come from their order in this list: body, footnotes,
                       // endnotes, headers by number, then footers.
                       return MakeDocx("<w:p><w:r><w:t>Body</w:t></w:r></w:p>",
                                       {{"word/footer1.xml", part("ftr", "Footer")},
                                        {"word/header2.xml", part("hdr", "Header two")},
                                        {"word/header1.xml", part("hdr", "Header one")},
                                        {"word/endnotes.xml", part("endnotes", "Endnote")},
                                        {"word/footnotes.xml", part("footnotes", "Footnote")}});
                   },
                   {{"", "Body\nFootnote\nEndnote\nHeader one\nHeader two\nFooter\n"}}},
        FormatCase{"Xlsx",
                   [] {
                       // Cells of type s hold an index into the shared strings: 0 is Name and 2 is
                       // "Rich text", joined from two runs. The phonetic part of string 1 is left
                       // out, and for a formula the stored value 7 is read, not SUM(A1). Index 99
                       // lies beyond the three strings and gives an empty cell, which keeps its
                       // tab, so the second sheet's line begins with one.
                       return MakeXlsx(
                           {"<t>Name</t>", "<t>Part</t><rPh><t>ignored</t></rPh>",
                            "<r><t>Rich </t></r><r><t>text</t></r>"},
                           {R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)"
                            R"(<row r="2"><c t="s"><v>2</v></c><c><v>42.5</v></c>)"
                            R"(<c t="inlineStr"><is><t>inline</t></is></c><c><f>SUM(A1)</f><v>7</v></c></row>)",
                            R"(<row><c t="s"><v>99</v></c><c t="str"><v>two</v></c></row>)"});
                   },
                   {{"", "Name\tPart\nRich text\t42.5\tinline\t7\n\ttwo\n"}}},
        FormatCase{"Pptx",
                   [] {
                       // The slides are passed as 2, 10, 1 and expected as 1, 2, 10. Sorting the
                       // names as text would put 10 before 2. The paragraph holding only
                       // properties still gives an empty line after "First".
                       return MakePptx({{2, "<a:p><a:r><a:t>Second</a:t></a:r></a:p>"},
                                        {10, "<a:p><a:r><a:t>Tenth</a:t></a:r><a:br/><a:r><a:t>line</a:t></a:r></a:p>"},
                                        {1, "<a:p><a:r><a:t>First</a:t></a:r></a:p><a:p><a:pPr/></a:p>"}});
                   },
                   {{"", "First\n\nSecond\nTenth\nline\n"}}},
        // The deck's own order, not the slides' file numbers; the same for a workbook.
        FormatCase{"PptxInDeclaredOrder",
                   [] {
                       const std::string r =
                           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
                       const auto slide = [](const char* text) {
                           return std::string(R"(<p:sld xmlns:p="urn:p" xmlns:a="urn:a"><a:p><a:r><a:t>)") + text +
                                  "</a:t></a:r></a:p></p:sld>";
                       };
                       // The list names rId7 first, and that leads to slide2, so slide2 is read
                       // before slide1. Neither the file numbers nor the relationship ids nor the
                       // order of the members would give this result. One target is relative to
                       // the ppt folder and the other begins at the root of the package, so both
                       // forms have to resolve.
                       return MakeArchive(
                           Container::Zip,
                           {{"[Content_Types].xml", "<Types/>"},
                            {"ppt/presentation.xml", "<p:presentation xmlns:p=\"urn:p\" " + r +
                                                         "><p:sldIdLst><p:sldId id=\"257\" r:id=\"rId7\"/>"
                                                         "<p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
                                                         "</p:presentation>"},
                            {"ppt/_rels/presentation.xml.rels",
                             "<Relationships><Relationship Id=\"rId2\" Target=\"slides/slide1.xml\"/>"
                             "<Relationship Id=\"rId7\" Target=\"/ppt/slides/slide2.xml\"/></Relationships>"},
                            {"ppt/slides/slide1.xml", slide("was first, now second")},
                            {"ppt/slides/slide2.xml", slide("moved to the front")}});
                   },
                   {{"", "moved to the front\nwas first, now second\n"}}},
        FormatCase{"XlsxInDeclaredOrder",
                   [] {
                       const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
                       const std::string r =
                           R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
                       // The values stand inline in the cells, so this workbook needs no shared
                       // strings.
                       const auto sheet = [&](const char* value) {
                           return "<worksheet " + ns + "><sheetData><row><c t=\"inlineStr\"><is><t>" + value +
                                  "</t></is></c></row></sheetData></worksheet>";
                       };
                       // Sheet B is listed first and refers to rId2, which is sheet2.xml, so its
                       // text comes first although sheet1.xml has the lower number and is packed
                       // earlier.
                       return MakeArchive(
                           Container::Zip,
                           {{"[Content_Types].xml", "<Types/>"},
                            {"xl/workbook.xml", "<workbook " + ns + " " + r +
                                                    "><sheets><sheet name=\"B\" r:id=\"rId2\"/>"
                                                    "<sheet name=\"A\" r:id=\"rId1\"/></sheets></workbook>"},
                            {"xl/_rels/workbook.xml.rels",
                             "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                             "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/>"
                             "</Relationships>"},
                            {"xl/worksheets/sheet1.xml", sheet("sheet one")},
                            {"xl/worksheets/sheet2.xml", sheet("sheet two")}});
                   },
                   {{"", "sheet two\nsheet one\n"}}},
        FormatCase{"Odt",
                   [] {
                       // Runs of white space in the markup collapse to one space and vanish at the
                       // ends of a paragraph: "   spaced\n   out  " becomes "spaced out". Spaces
                       // that are meant are written as an element with a count, here 3, and are
                       // kept in full. The annotation is skipped without splitting its paragraph,
                       // which leaves "xy".
                       return MakeOpenDocument(
                           "application/vnd.oasis.opendocument.text",
                           "<office:text><text:h>Title</text:h><text:p>One  <text:span>two</text:span>"
                           R"(<text:s text:c="3"/>three<text:tab/>four<text:line-break/>five</text:p>)"
                           "<text:p>x<office:annotation><text:p>note</text:p></office:annotation>y</text:p>"
                           "<text:p>   spaced\n   out  </text:p></office:text>");
                   },
                   {{"", "Title\nOne two   three\tfour\nfive\nxy\nspaced out\n"}}},
        // Word writes a text box twice (Choice and Fallback): read once, its paragraphs
        // lines of their own, the rest of the paragraph around it too.
        FormatCase{"DocxTextBox",
                   [] {
                       // Used for both versions of the box below, so reading both would show as
                       // repeated lines in the result.
                       const std::string box = "<w:txbxContent><w:p><w:r><w:t>the frame</w:t></w:r></w:p>"
                                               "<w:p><w:r><w:t>word</w:t></w:r></w:p></w:txbxContent>";
                       return MakeDocx("<w:p><w:r><w:t>body one</w:t></w:r></w:p><w:p><w:r><w:t>body two</w:t></w:r>"
                                       "<w:r><mc:AlternateContent xmlns:mc=\"urn:mc\"><mc:Choice><w:drawing>" +
                                       box + "</w:drawing></mc:Choice><mc:Fallback><w:pict>" + box +
                                       "</w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>"
                                       "<w:p><w:r><w:t>after</w:t></w:r></w:p>");
                   },
                   {{"", "body one\nbody two\nthe frame\nword\nafter\n"}}},
        FormatCase{"OdtEmptyParagraphsAndTextBoxes",
                   [] {
                       // The empty paragraph and the empty heading each give an empty line, hence
                       // three line ends after "one". The box breaks its paragraph in two: "four"
                       // loses its trailing space, and "tail" starts a new line behind the boxed
                       // text.
                       return MakeOpenDocument("application/vnd.oasis.opendocument.text",
                                               "<office:text><text:p>one</text:p><text:p/><text:h/><text:p>four "
                                               "<draw:frame><draw:text-box><text:p>boxed</text:p></draw:text-box>"
                                               "</draw:frame>tail</text:p></office:text>");
                   },
                   {{"", "one\n\n\nfour\nboxed\ntail\n"}}},
        FormatCase{"Ods",
                   [] {
                       // The middle row has only an empty cell and gives no line, unlike an empty
                       // paragraph in a text document. Two paragraphs in one cell are joined by a
                       // space, so the tab remains the mark between cells.
                       return MakeOpenDocument(
                           "application/vnd.oasis.opendocument.spreadsheet",
                           "<office:spreadsheet><table:table><table:table-row><table:table-cell><text:p>a1</text:p>"
                           "</table:table-cell><table:table-cell><text:p>b1</text:p><text:p>more</text:p>"
                           "</table:table-cell></table:table-row><table:table-row><table:table-cell/>"
                           "</table:table-row><table:table-row><table:table-cell><text:p>a3</text:p>"
                           "</table:table-cell></table:table-row></table:table></office:spreadsheet>");
                   },
                   {{"", "a1\tb1 more\na3\n"}}},
        FormatCase{"Odp",
                   [] {
                       // Each slide's text box ends its own line, and nothing is added between the
                       // pages.
                       return MakeOpenDocument(
                           "application/vnd.oasis.opendocument.presentation",
                           "<office:presentation><draw:page><draw:frame><draw:text-box><text:p>Slide one</text:p>"
                           "</draw:text-box></draw:frame></draw:page><draw:page><draw:frame><draw:text-box>"
                           "<text:p>Slide two</text:p></draw:text-box></draw:frame></draw:page></office:presentation>");
                   },
                   {{"", "Slide one\nSlide two\n"}}},
        FormatCase{"Epub",
                   [] {
                       // Block elements end a line while the inline b does not, and the line break
                       // with its indent inside the sentence shrinks to one space. The script's
                       // content is left out. Table cells are separated by a tab as in the office
                       // formats, and the second chapter lies in a subfolder, so its path has to
                       // be followed there.
                       return MakeEpub({{"ch1.xhtml", "<h1>Chapter One</h1><p>It was a <b>dark</b>\n  night.</p>"
                                                      "<script>var x;</script>"},
                                        {"text/ch2.xhtml", "<div><p>Second</p></div><table><tr><td>c1</td>"
                                                           "<td>c2</td></tr></table>"}});
                   },
                   {{"", "Chapter One\nIt was a dark night.\nSecond\nc1\tc2\n"}}}),
    [](const auto& info) { return info.param.name; });

// A file compressed on its own counts as the document itself, so its label stays empty and the
// member name x given to the fixture appears nowhere.
INSTANTIATE_TEST_SUITE_P(
    Compressed, Formats,
    testing::Values(FormatCase{"Gzip",
                               [] {
                                   return MakeArchive(Container::Single, {{"x", kPlain}}, "gzip");
                               },
                               {{"", kPlain}}},
                    // Nothing inside: nothing to search, and nothing wrong either.
                    FormatCase{"EmptyGzip",
                               [] {
                                   // Expects no entry at all, not an entry with an empty text, and
                                   // the status must still be Read.
                                   return MakeArchive(Container::Single, {{"x", ""}}, "gzip");
                               },
                               {}},
                    FormatCase{"Bzip2",
                               [] {
                                   return MakeArchive(Container::Single, {{"x", kPlain}}, "bzip2");
                               },
                               {{"", kPlain}}},
                    FormatCase{"Xz",
                               [] {
                                   return MakeArchive(Container::Single, {{"x", kPlain}}, "xz");
                               },
                               {{"", kPlain}}},
                    FormatCase{"Zstd",
                               [] {
                                   return MakeArchive(Container::Single, {{"x", kPlain}}, "zstd");
                               },
                               {{"", kPlain}}},
                    FormatCase{
                        "GzipOfUtf16",
                        [] {
                            // The explicit length of 6 keeps the zero bytes. After unpacking, the
                            // byte order mark is recognised and dropped, and the unit 00E9 becomes
                            // C3 A9.
                            return MakeArchive(Container::Single, {{"x", std::string("\xFF\xFEP\0\xE9\0", 6)}}, "gzip");
                        },
                        {{"", "P\xC3\xA9"}}},
                    FormatCase{"GzipOfPdf",
                               [] {
                                   // What comes out of the gzip is examined again as a document,
                                   // so the PDF's text is found and not its raw bytes.
                                   return MakeArchive(Container::Single, {{"x", MakePdf({{"Inside"}})}}, "gzip");
                               },
                               {{"", "Inside\n"}}}),
    [](const auto& info) { return info.param.name; });

// The second member has a folder in its path and a UTF-8 mark before its text. The path must
// survive in the label, and the mark must not reach the text.
const std::vector<Member> kTree{{"a.txt", "alpha\n"}, {"docs/inner.txt", "\xEF\xBB\xBFinner\n"}};
const Texts kTreeTexts{{"a.txt", "alpha\n"}, {"docs/inner.txt", "inner\n"}};

// Each container has to give the same labels and texts for the same tree. A tar inside gzip or xz
// adds no level to the labels, as the compression has no member name to contribute.
INSTANTIATE_TEST_SUITE_P(
    Archives, Formats,
    testing::Values(FormatCase{"Zip", [] { return MakeArchive(Container::Zip, kTree); }, kTreeTexts},
                    FormatCase{"Tar", [] { return MakeArchive(Container::Tar, kTree); }, kTreeTexts},
                    FormatCase{"TarGz", [] { return MakeArchive(Container::Tar, kTree, "gzip"); }, kTreeTexts},
                    FormatCase{"TarXz", [] { return MakeArchive(Container::Tar, kTree, "xz"); }, kTreeTexts},
                    FormatCase{"SevenZip", [] { return MakeArchive(Container::SevenZip, kTree); }, kTreeTexts},
                    FormatCase{"Nested",
                               [] {
                                   // Members are opened in turn, and the label shows the way in: a
                                   // file within the inner zip is called x/inner.zip/deep.txt. A
                                   // docx, a PDF or a gzip holds a single text and keeps just its
                                   // own member name. The leading "./" is removed from the label.
                                   return MakeArchive(
                                       Container::Zip,
                                       {{"x/inner.zip", MakeArchive(Container::Zip, {{"deep.txt", "deep\n"}})},
                                        {"./book.docx", MakeDocx("<w:p><w:r><w:t>Word</w:t></w:r></w:p>")},
                                        {"report.pdf", MakePdf({{"Report"}})},
                                        {"notes.txt.gz", MakeArchive(Container::Single, {{"x", "zipped\n"}}, "gzip")}});
                               },
                               Texts{{"x/inner.zip/deep.txt", "deep\n"},
                                     {"book.docx", "Word\n"},
                                     {"report.pdf", "Report\n"},
                                     {"notes.txt.gz", "zipped\n"}}}),
    [](const auto& info) { return info.param.name; });

TEST(PlainText, IsNotADocument) {
    // The zip signature stands in the middle of the text. Only content that begins like a document
    // counts as one, so this is left to be searched as plain text.
    const ReadOutcome out = ReadDocument("just text, PK\x03\x04 later\n");
    EXPECT_EQ(out.result.status, Status::NotDocument);
    EXPECT_TRUE(out.texts.empty());
}

// A zip that is neither office document nor book is an archive, whatever its name.
TEST(ZipWithoutManifest, IsReadAsAnArchive) {
    // Only the member's name looks like Word here; the [Content_Types].xml that the hand-made
    // office packages above carry is absent. The XML is therefore handed out as it stands, tags
    // included.
    const ReadOutcome out = ReadDocument(MakeArchive(Container::Zip, {{"word/document.xml", "<w:t>x</w:t>"}}));
    EXPECT_EQ(out.texts, (Texts{{"word/document.xml", "<w:t>x</w:t>"}}));
}

TEST(Visitor, StopsTheReadingWhenItSaysSo) {
    const ReadOutcome out = ReadDocument(MakeArchive(Container::Zip, kTree), {}, {}, 7, 1);
    // Being stopped by the visitor is no failure: the status is the same as for a complete
    // reading.
    EXPECT_EQ(out.result.status, Status::Read);
    EXPECT_EQ(out.texts, (Texts{{"a.txt", "alpha\n"}}));
}

// The scanner reads files on several threads: each reader keeps its state to itself.
TEST(Readers, WorkOnSeveralThreadsAtOnce) {
    // Three kinds of reader take part, for PDF, for an office document and for a compressed tar,
    // so threads meet in the same reader as well as in different ones.
    const std::vector<std::pair<std::string, Texts>> files{
        {MakePdf({{"Alpha"}, {"Beta"}}), {{"", "Alpha\nBeta\n"}}},
        {MakeDocx("<w:p><w:r><w:t>Word</w:t></w:r></w:p>"), {{"", "Word\n"}}},
        {MakeArchive(Container::Tar, kTree, "xz"), kTreeTexts}};
    std::vector<std::thread> threads;
    // One counter per thread, sized before the first thread starts and never resized, so no two
    // threads write to the same element and no lock is needed.
    std::vector<int> wrong(4, 0);
    // The index is captured by value because the loop goes on changing it while the threads run;
    // the files are shared but only read.
    for (size_t t = 0; t < wrong.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round)
                for (const auto& [bytes, texts] : files)
                    if (ReadDocument(bytes).texts != texts) ++wrong[t];
        });
    // The counters may be read only after each thread has been joined. The check is therefore made
    // here, once, and not inside the threads.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// A member that only looks like a document is searched as it is, and told as damaged.
TEST(MemberThatOnlyLooksLikeAPdf, IsSearchedAsItIsAndTold) {
    // The content begins like a PDF but has no body. The member's raw bytes are still handed out,
    // so a search can find text in them, while the damage is reported alongside.
    const ReadOutcome out = ReadDocument(MakeArchive(Container::Zip, {{"fake.pdf", "%PDF-1.4 and no more\n"}}));
    EXPECT_EQ(out.texts, (Texts{{"fake.pdf", "%PDF-1.4 and no more\n"}}));
    // Failed does not mean that nothing was read: the texts checked above arrived all the same, so
    // a caller has to look at both.
    EXPECT_EQ(out.result.status, Status::Failed);
    // The reason begins with the member's label, which tells the damaged member apart from the
    // archive around it.
    EXPECT_EQ(out.result.reason, "fake.pdf: damaged PDF");
    // An ASSERT, so that the test ends here when the list is empty, before its first element is
    // used.
    ASSERT_EQ(out.result.troubles.size(), 1u);
    EXPECT_EQ(out.result.troubles[0].cause, engine::readers::Cause::Damaged);
}

} // namespace
