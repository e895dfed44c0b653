/*
 * Builds PDF files in memory as strings, without a PDF library. Text lines or generated pages
 * become content streams, plain or deflated, which MakePdfOfPages wraps in numbered objects. It
 * notes the byte offset of each object as it writes it, since the cross-reference table that
 * follows points back by offset. Object numbers come from the order of insertion, so moving an
 * object breaks the references to it.
 */
#include "PdfFixture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Parentheses delimit a PDF string and a backslash escapes in it, so a(b is stored as a\(b.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Deflates `head`, then `count` copies of `fill`, then `tail`, without ever holding the
// inflated text: a run of gigabytes costs megabytes.
std::string Deflated(const std::string& head, char fill, uint64_t count, const std::string& tail) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) std::abort();
    std::string out;
    const std::string run(1 << 20, fill);
    auto feed = [&](const char* data, size_t n, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(n);
        // A full output buffer may mean that more is pending, so deflate runs again until it
        // leaves room; by then it has taken the whole input.
        do {
            char buf[1 << 16];
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(head.data(), head.size(), Z_NO_FLUSH);
    for (uint64_t left = count; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, run.size()));
        feed(run.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    // Z_FINISH is needed even for an empty tail: it writes the last block and the checksum that
    // end the stream.
    feed(tail.data(), tail.size(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

} // namespace

PdfPage DensePage(double width, double height) {
    std::string text = "BT /F1 4 Tf 4 TL 0 " + std::to_string(height - 4) + " Td\n";
    const std::string words = "dense page text of many small words ";
    // Counts 2 points a character: width 612 takes 9 copies of these 36 characters, 324 in all.
    std::string line;
    while (line.size() * 2 < width) line += words;
    for (int n = 0; n * 4 < height; ++n) text += "(" + line + std::to_string(n) + ") Tj T*\n";
    text += "ET\n";
    return {Deflated(text, ' ', 0, ""), true, width, height};
}

PdfPage PageOfSpaces(uint64_t spaces, const std::string& word) {
    // The spaces follow ET, where they draw nothing, yet a parser must inflate and pass them to
    // reach the end of the stream.
    return {Deflated("BT /F1 12 Tf 72 720 Td (" + Escaped(word) + ") Tj ET\n", ' ', spaces, "\n"), true};
}

std::string MakePdf(const std::vector<std::vector<std::string>>& pages, bool locked) {
    std::vector<PdfPage> made;
    for (const std::vector<std::string>& lines : pages) {
        std::string content = "BT /F1 12 Tf 16 TL 72 720 Td\n";
        for (const std::string& line : lines) content += "(" + Escaped(line) + ") Tj T*\n";
        content += "ET\n";
        made.push_back({content});
    }
    return MakePdfOfPages(made, locked);
}

std::string MakePdfOfPages(const std::vector<PdfPage>& pages, bool locked) {
    std::vector<std::string> objects;
    std::string kids;
    // Objects 1 to 3 are the catalogue, page tree and font; page i is object 4 + 2i and its
    // content 5 + 2i, so the second page takes 6 and 7.
    const size_t firstPage = 4;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        const PdfPage& page = pages[i];
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(page.width) + " " +
                          std::to_string(page.height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        // /Length counts the stored bytes, without the newline put after deflated data; plain
        // content brings its own.
        objects.push_back("<< /Length " + std::to_string(page.content.size()) +
                          (page.deflated ? " /Filter /FlateDecode" : "") + " >>\nstream\n" + page.content +
                          (page.deflated ? "\n" : "") + "endstream");
    }
    // Pushed last, so that its number equals objects.size(), which the trailer's /Encrypt refers
    // to.
    if (locked)
        objects.push_back("<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + std::string(64, 'A') + "> /U <" +
                          std::string(64, 'B') + "> >>");
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // An entry must be exactly 20 bytes, since readers find it by its index; the first object,
        // after the 9-byte header, gives 0000000009.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
    if (locked)
        pdf += " /Encrypt " + std::to_string(objects.size()) +
               " 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
               "<0123456789ABCDEF0123456789ABCDEF>]";
    pdf += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
