#pragma once
#include <memory>
#include <string>

namespace poppler {
class document;
}

namespace pdftext {

// The text of a PDF through Poppler, a page at a time, a line per text line in reading
// order. Poppler holds a whole page's layout while it reads it, however large the page:
// whoever calls this bounds its memory.
class PdfPages {
public:
    enum class State { Open, Damaged, Encrypted };

    // Opens the PDF at `path` (read in pieces through Poppler's own cache, never whole).
    explicit PdfPages(const std::string& path);
    ~PdfPages();

    State state() const { return state_; }
    int count() const;
    // Appends the lines of page `index` (0-based) to `out`, each ended by "\n".
    void appendPage(int index, std::string& out) const;

private:
    std::unique_ptr<poppler::document> doc_;
    State state_ = State::Damaged;
};

} // namespace pdftext
