// Mail (a saved message, an mbox) and web pages read as their text: decoded bodies and
// headers, attachments as documents of their own, damage and encryption told with the
// rest still read, and pages without their tags, scripts and styles.
#include "ArchiveFixture.h"
#include "OfficeFixture.h"
#include "ReadDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using engine::readers::Cause;
using Status = engine::readers::DocumentReader::Status;
using Texts = std::vector<std::pair<std::string, std::string>>;
using Troubles = std::vector<std::pair<std::string, Cause>>;

namespace {

// Builds mails, mailboxes and web pages in memory, passes them to ReadDocument and compares the
// labelled texts and reported troubles with those expected. Small helpers put the mails together:
// Multipart joins parts under common headers, and Attachment wraps bytes through Base64 into such
// a part. The mail rows hold functions, so a message is made when its test runs, while the page
// rows hold the finished page. A last test puts a mail and a page into a zip to check that both
// are still recognised there.
std::string Base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // 3 for a full group, 1 or 2 for a shorter last one.
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // Missing bytes count as zero. The cast keeps bytes from 0x80 up from being sign-extended,
        // which would overwrite the bytes already shifted into v.
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes need n + 1 digits and '=' fills the rest. The single byte "g" (0x67) gives v =
        // 0x670000, digits 25 and 48, so "Zw==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
        // The group at i = 54 is the 19th of its line, and 19 groups of 4 digits make 76.
        if (i % 57 == 54) out += '\n'; // 76 characters a line
    }
    return out + "\n";
}

// Ends without the empty line that closes a header block, so callers can add headers; they have to
// supply that empty line themselves.
const std::string kHead = "From: a@example.org\nSubject: s\n";

// Each part must bring its own headers and the empty line after them. The line break added behind
// a part belongs to the next delimiter, so "the body\n" is read back with one line break. The
// boundary is always B, so a multipart nested inside needs another one. The preamble must not turn
// up in any expected text.
std::string Multipart(const std::string& type, const std::vector<std::string>& parts) {
    std::string mail = kHead + "MIME-Version: 1.0\nContent-Type: multipart/" + type + "; boundary=\"B\"\n\npreamble\n";
    for (const std::string& part : parts) mail += "--B\n" + part + "\n";
    return mail + "--B--\n";
}

// Base64 lets any bytes through, a zip for instance. The name goes into the headers unescaped, so
// it must not contain a quote.
std::string Attachment(const std::string& name, const std::string& type, const std::string& data) {
    return "Content-Type: " + type + "; name=\"" + name + "\"\nContent-Disposition: attachment; filename=\"" + name +
           "\"\nContent-Transfer-Encoding: base64\n\n" + Base64(data);
}

struct MailCase {
    const char* name;
    // Called inside the test, so archives and the very long mailbox are not built for rows that
    // are filtered out.
    std::function<std::string()> make;
    // Label and text, in the order read. An empty label is the mail itself, a number its place in
    // a mailbox, and a name an attachment.
    Texts texts;
    // Label and cause; empty means that the document must be read without any trouble.
    Troubles troubles;
};

class Mail : public testing::TestWithParam<MailCase> {};

// Texts are compared even when troubles are expected, since whatever could be read has to be
// delivered along with them.
TEST_P(Mail, ReadsAsDecodedText) {
    const ReadOutcome out = ReadDocument(GetParam().make());
    EXPECT_EQ(out.texts, GetParam().texts);
    // Only label and cause are compared; the wording of the reason is just shown on failure.
    Troubles troubles;
    for (const auto& t : out.result.troubles) troubles.emplace_back(t.label, t.cause);
    EXPECT_EQ(troubles, GetParam().troubles) << out.result.reason;
    // One trouble is enough for Failed, even if every other part was read.
    EXPECT_EQ(out.result.status, troubles.empty() ? Status::Read : Status::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Mail,
    testing::Values(
        MailCase{"QuotedPrintableWithSoftBreaks",
                 [] {
                     // The "=" at the line end is a soft break and vanishes, joining "nee" and
                     // "dle"; =2E becomes a full stop and =C3=A9 the two bytes of é. The content
                     // headers do not appear in the text.
                     return kHead +
                            "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
                            "a nee=\ndle in one line=2E\ncaf=C3=A9\n";
                 },
                 {{"", "From: a@example.org\nSubject: s\n\na needle in one line.\ncafé\n"}},
                 {}},
        MailCase{"Base64InItsCharset",
                 [] {
                     // Two steps have to follow each other: base64 gives back the bytes, then
                     // ISO-8859-1 turns FC, DF and F6 into ü, ß and ö.
                     return "Subject: s\nContent-Type: text/plain; charset=ISO-8859-1\n"
                            "Content-Transfer-Encoding: base64\n\n" +
                            Base64("Gr\xFC\xDF"
                                   "e aus K\xF6ln\n");
                 },
                 {{"", "Subject: s\n\nGrüße aus Köln\n"}},
                 {}},
        MailCase{"EncodedWordsAndFoldsInHeaders",
                 [] {
                     // The B word is base64 of UTF-8, the Q word has =FC and =DF for ü and ß. Each
                     // fold, two spaces or a tab, ends up as one space. The body names no charset,
                     // so its byte E9 must come out unchanged.
                     return "From: =?UTF-8?B?SsO8cmdlbg==?= <j@example.org>\nSubject: one\n  two\n\tthree "
                            "=?ISO-8859-1?Q?gr=FC=DFe?=\n\nundeclared 8-bit caf\xE9 as it is\n";
                 },
                 {{"", "From: Jürgen <j@example.org>\nSubject: one two three grüße\n\n"
                       "undeclared 8-bit caf\xE9 as it is\n"}},
                 {}},
        MailCase{"AttachmentsAsDocumentsOfTheirOwn",
                 [] {
                     // A docx in a zip in a mail: three layers, whose names are joined with
                     // slashes in the label.
                     const std::string zip =
                         MakeArchive(Container::Zip, {{"inner.txt", "zipped line\n"},
                                                      {"report.docx", MakeDocx("<w:p><w:t>docx line</w:t></w:p>")}});
                     // The last part has no name and is labelled by its number: notes.txt and the
                     // zip are the first two attachments, so it is the third. The body is not
                     // counted.
                     return Multipart("mixed", {"Content-Type: text/plain\n\nthe body\n",
                                                "Content-Type: text/plain; charset=iso-8859-1\nContent-Disposition: "
                                                "attachment; filename=\"notes.txt\"\n\nnot\xE9s\n",
                                                Attachment("bundle.zip", "application/zip", zip),
                                                "Content-Type: application/octet-stream\n\nunnamed bytes\n"});
                 },
                 {{"", "From: a@example.org\nSubject: s\nMIME-Version: 1.0\n\n"
                       "the body\n"},
                  {"notes.txt", "notés\n"},
                  {"bundle.zip/inner.txt", "zipped line\n"},
                  {"bundle.zip/report.docx", "docx line\n"},
                  {"attachment 3", "unnamed bytes\n"}},
                 {}},
        MailCase{
            "MboxOfThreeWithFromQuoting",
            [] {
                // A line starting with "From " opens the next message, and the empty line before
                // it is not part of the text. A quoted line loses one ">": ">From" becomes "From",
                // ">>From" becomes ">From".
                return "From a@example.org Sat Jan  3 10:00:00 2027\nFrom: a@example.org\nSubject: one\n\nfirst\n"
                       ">From the start\n>>From kept once\n\n"
                       "From b@example.org Sat Jan  3 10:01:00 2027\nFrom: b@example.org\nSubject: two\n\nsecond\n\n"
                       "From c@example.org Sat Jan  3 10:02:00 2027\nFrom: c@example.org\nSubject: three\n\nthird\n";
            },
            {{"1", "From: a@example.org\nSubject: one\n\nfirst\nFrom the start\n>From kept once\n"},
             {"2", "From: b@example.org\nSubject: two\n\nsecond\n"},
             {"3", "From: c@example.org\nSubject: three\n\nthird\n"}},
            {}},
        MailCase{
            "DamagedMessageThenAGoodOne",
            [] {
                // The first message never closes its boundary B; the next "From " line ends it.
                // Its text up to there is kept, the damage is reported under its number, and the
                // second message is read as usual.
                return "From a@example.org Sat Jan  3 10:00:00 2027\nFrom: a@example.org\nSubject: cut\n"
                       "MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"B\"\n\n--B\n"
                       "Content-Type: text/plain\n\nbefore the cut\n\n"
                       "From b@example.org Sat Jan  3 10:01:00 2027\nFrom: b@example.org\nSubject: good\n\nintact\n";
            },
            {{"1", "From: a@example.org\nSubject: cut\nMIME-Version: 1.0\n"
                   "\nbefore the cut\n"},
             {"2", "From: b@example.org\nSubject: good\n\nintact\n"}},
            {{"1", Cause::Damaged}}},
        MailCase{"MessageOfTooManyPartsPassedOver",
                 [] {
                     std::string box =
                         "From a@example.org Sat Jan  3 10:00:00 2027\nFrom: a@example.org\nSubject: many\n"
                         "Content-Type: multipart/mixed; boundary=\"B\"\n\n";
                     // Gives 50,001 delimiter lines with nothing between them, so the message is
                     // small in bytes but huge in parts. Not even its headers are expected as
                     // text.
                     for (int i = 0; i <= 50'000; ++i) box += "--B\n";
                     // The passed-over message still takes number 1, so this one is labelled 2. No
                     // empty line stands before its "From " line.
                     return box + "From b@example.org Sat Jan  3 10:01:00 2027\nFrom: b@example.org\n\nread\n";
                 },
                 {{"2", "From: b@example.org\n\nread\n"}},
                 {{"1", Cause::OverSizeBudget}}},
        MailCase{"EncryptedPartTheRestRead",
                 [] {
                     // The encrypted part is a multipart within the multipart, hence its boundary
                     // E. It has no name, so the trouble carries the empty label of the mail, and
                     // the attachment after it must still be read.
                     return Multipart(
                         "mixed",
                         {"Content-Type: text/plain\n\nclear text\n",
                          "Content-Type: multipart/encrypted; protocol=\"application/pgp-encrypted\"; "
                          "boundary=\"E\"\n\n--E\nContent-Type: application/pgp-encrypted\n\nVersion: 1\n"
                          "--E\nContent-Type: application/octet-stream\n\n-----BEGIN PGP MESSAGE-----\n--E--\n",
                          Attachment("after.txt", "text/plain", "after it\n")});
                 },
                 {{"", "From: a@example.org\nSubject: s\nMIME-Version: 1.0\n\n"
                       "clear text\n"},
                  {"after.txt", "after it\n"}},
                 {{"", Cause::Encrypted}}},
        MailCase{"AlternativesReadOnce",
                 [] {
                     // Both versions come down to "the words", so the row shows that one of them
                     // is read and not both, but not which one.
                     return Multipart("alternative", {"Content-Type: text/plain\n\nthe words\n",
                                                      "Content-Type: text/html\n\n<p>the <b>words</b></p>\n"});
                 },
                 {{"", "From: a@example.org\nSubject: s\nMIME-Version: 1.0\n"
                       "\nthe words\n"}},
                 {}},
        MailCase{"HtmlBodyInItsDeclaredCharset",
                 [] {
                     // The mail header and the page's meta tag disagree, and the header must win:
                     // read as KOI8-R, the bytes FC and DF would be Cyrillic letters instead of ü
                     // and ß.
                     return kHead +
                            "Content-Type: text/html; charset=iso-8859-1\n\n<html><head><meta charset=\"koi8-r\">"
                            "</head><body><p>Gr\xFC\xDF"
                            "e</p><p>&amp; more</p></body></html>\n";
                 },
                 {{"", "From: a@example.org\nSubject: s\n\nGrüße\n& more\n"}},
                 {}},
        MailCase{"ForwardedMessageAsAMailOfItsOwn",
                 [] {
                     // The inner message is read with its own headers, labelled with its file
                     // name, and its text stays out of the outer mail's.
                     return Multipart("mixed", {"Content-Type: text/plain\n\ntop\n",
                                                "Content-Type: message/rfc822\nContent-Disposition: attachment; "
                                                "filename=\"fwd.eml\"\n\nFrom: c@example.org\nSubject: inner\n\n"
                                                "inner body\n"});
                 },
                 {{"", "From: a@example.org\nSubject: s\nMIME-Version: 1.0\n\n"
                       "top\n"},
                  {"fwd.eml", "From: c@example.org\nSubject: inner\n\ninner body\n"}},
                 {}}),
    [](const auto& info) { return info.param.name; });

struct PageCase {
    const char* name;
    std::string page;
    // The complete expected text, line breaks included.
    std::string text;
};

class Pages : public testing::TestWithParam<PageCase> {};

// A page gives exactly one text, with an empty label, and no attachments.
TEST_P(Pages, ReadAsTheirText) {
    const ReadOutcome out = ReadDocument(GetParam().page);
    EXPECT_EQ(out.result.status, Status::Read) << out.result.reason;
    EXPECT_EQ(out.texts, (Texts{{"", GetParam().text}}));
}

// Cells of a row are parted by a tab and rows by a line break. The title is kept as a line of its
// own, while the '<p>' inside the script must not open a paragraph. Named and numeric entities
// give the same character, and &lt;tag&gt; must come out as text without being taken for a tag. In
// the broken page the div starts a new line although neither p nor i was closed.
INSTANTIATE_TEST_SUITE_P(
    Html, Pages,
    testing::Values(
        // Inline elements do not break a word, block elements do: a user reads
        // "<b>ne</b>edle" as one word, and two paragraphs as two lines.
        PageCase{"InlineTagsJoinBlocksBreak",
                 "<!DOCTYPE html><html><body><p>a <b>ne</b>edle</p><p>ne</p><p>edle</p>"
                 "<ul><li>one</li><li>two<br>three</li></ul></body></html>",
                 "a needle\nne\nedle\none\ntwo\nthree\n"},
        PageCase{"EntitiesDecodedScriptAndStyleOut",
                 "<html><head><title>The title</title><style>p { x: needle }</style>"
                 "<script>var needle = '<p>';</script></head><body>Fish &amp; chips &eacute;t&#233; &lt;tag&gt;"
                 "<!-- a needle in a comment --></body></html>",
                 "The title\nFish & chips été <tag>\n"},
        PageCase{"TableRowsAsLines",
                 "<html><body><table><tr><td>a</td><td>b</td></tr><tr><th>c</th><td>d</td></tr></table></body></html>",
                 "a\tb\nc\td\n"},
        PageCase{"DeclaredCharset", "<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xE9</body></html>",
                 "café\n"},
        PageCase{
            "Xhtml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
            "<head><title>X</title></head><body><div>first<br/>second</div><p>third</p></body></html>\n",
            "X\nfirst\nsecond\nthird\n"},
        PageCase{"BrokenMarkupStillRead", "<html><body><p>open <i>never closed<div>next</body>",
                 "open never closed\nnext\n"}),
    [](const auto& info) { return info.param.name; });

// Members are labelled with their whole path in the archive, and both are expected in the order
// they were stored.
TEST(MailAndPagesInArchives, AreReadAsWhatTheyAre) {
    // The soft break shows that the member was decoded as a mail: read as plain text it would keep
    // "soft=" and the encoding header.
    const std::string mail = kHead + "Content-Transfer-Encoding: quoted-printable\n\nsoft=\nbreak\n";
    const std::string page = "<!DOCTYPE html><p>a <i>pa</i>ge</p>";
    const ReadOutcome out =
        ReadDocument(MakeArchive(Container::Zip, {{"saved/m.eml", mail}, {"site/index.html", page}}));
    EXPECT_EQ(out.texts, (Texts{{"saved/m.eml", kHead + "\nsoftbreak\n"}, {"site/index.html", "a page\n"}}));
}

} // namespace
