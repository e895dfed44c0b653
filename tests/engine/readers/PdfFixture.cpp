/*
 * Writes a PDF by first collecting the object bodies and then laying them out while noting the
 * byte offset of each. An object's number is its place in the list plus one, and the references
 * are written from that rule before the objects exist. Adding or moving an object therefore means
 * changing the numbers that refer to it.
 */
#include "PdfFixture.h"

#include <cstdio>

namespace {

// Parentheses delimit a PDF string and a backslash starts an escape, so "a(b)" has to become
// "a\(b\)".
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

std::string MakePdf(const std::vector<std::vector<std::string>>& pages, bool locked) {
    std::vector<std::string> objects;
    std::string kids;
    // Objects 1 to 3 are the catalog, the page tree and the font. Page i is object 4 + 2i and its
    // content the next one, so two pages are 4 and 6 with contents 5 and 7.
    const size_t firstPage = 4;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        // TL sets the 16-point step that each T* moves down.
        std::string content = "BT /F1 12 Tf 16 TL 72 720 Td\n";
        for (const std::string& line : pages[i]) content += "(" + Escaped(line) + ") Tj T*\n";
        content += "ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    // This must stay the last object, because the trailer refers to it by the object count.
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
        // Each entry must be exactly 20 bytes long, including the space before the newline, since
        // readers find entries by multiplying.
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
