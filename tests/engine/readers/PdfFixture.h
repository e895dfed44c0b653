#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small, valid PDF made by hand: one text line per entry of a page, Helvetica,
// uncompressed content streams and a correct cross-reference table. `locked` adds a
// standard security handler whose user password is not empty, so it cannot be opened.
std::string MakePdf(const std::vector<std::vector<std::string>>& pages, bool locked = false);

// One page of a hand-made PDF: its content stream as stored (deflated when `deflated`)
// and its size in points.
struct PdfPage {
    std::string content;
    bool deflated = false;
    double width = 612;
    double height = 792;
};
std::string MakePdfOfPages(const std::vector<PdfPage>& pages, bool locked = false);

// A page of `width` × `height` points filled edge to edge with lines of 4-point text:
// Poppler holds every character's layout while it reads the page.
PdfPage DensePage(double width, double height);
// A page whose content stream inflates to `spaces` spaces around one word of text.
PdfPage PageOfSpaces(uint64_t spaces, const std::string& word);
