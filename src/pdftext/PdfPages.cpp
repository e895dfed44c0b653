#include "PdfPages.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <mutex>
#include <vector>

namespace pdftext {
namespace {

// Poppler reports damage on standard error by default; a damaged PDF is an ordinary
// event for a search, told by the state.
void QuietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Poppler ends lines with "\n", blocks with an empty line and pages with a form feed;
// control characters mean nothing in a text, and two of them mark the helper's output;
// only text lines become lines (a CR would end one too, so each line end is one "\n").
void AppendLines(const std::vector<char>& utf8, std::string& out) {
    const size_t start = out.size();
    for (char c : utf8) {
        if (c == '\f' || c == '\x01') continue; // the helper's marks
        if (c == '\r' || c == '\n') {
            if (out.size() > start && out.back() != '\n') out += '\n';
            continue;
        }
        out += c;
    }
    if (out.size() > start && out.back() != '\n') out += '\n';
}

} // namespace

PdfPages::PdfPages(const std::string& path) {
    QuietPoppler();
    doc_.reset(poppler::document::load_from_file(path));
    if (doc_) state_ = doc_->is_locked() ? State::Encrypted : State::Open;
}

PdfPages::~PdfPages() = default;

int PdfPages::count() const {
    return state_ == State::Open ? doc_->pages() : 0;
}

void PdfPages::appendPage(int index, std::string& out) const {
    std::unique_ptr<poppler::page> page(doc_->create_page(index));
    if (!page) return;
    AppendLines(page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8(), out);
}

} // namespace pdftext
