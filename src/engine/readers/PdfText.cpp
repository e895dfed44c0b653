#include "PdfText.h"

#include "ReadBudget.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine::readers {
namespace {

// Poppler reports damage on standard error by default; a damaged PDF is an ordinary
// event for a search, told by the reason the reader returns.
void QuietPoppler() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Poppler ends lines with "\n", blocks with an empty line and pages with a form feed;
// only text lines become lines (a CR would end one too, so each line end is one "\n").
void AppendLines(const std::vector<char>& utf8, std::string& out) {
    for (char c : utf8) {
        if (c == '\f') continue;
        if (c == '\r' || c == '\n') {
            if (!out.empty() && out.back() != '\n') out += '\n';
            continue;
        }
        out += c;
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
}

} // namespace

PdfText::PdfText(int fd, ReadBudget& budget) : budget_(budget) {
    QuietPoppler();
    // Opened by name, Poppler reads the file in pieces through its own cache, so a
    // large PDF is never held whole; mapping it would crash the search with SIGBUS if
    // the file shrank meanwhile.
    doc_.reset(poppler::document::load_from_file("/proc/self/fd/" + std::to_string(fd)));
    if (!doc_)
        fail("damaged PDF", Cause::Damaged);
    else if (doc_->is_locked())
        fail("encrypted PDF", Cause::Encrypted);
}

PdfText::~PdfText() = default;

bool PdfText::makeChunk() {
    if (!failure().empty() || !doc_ || page_ >= doc_->pages()) return false;
    if (std::string stop = budget_.cancelled(); !stop.empty()) {
        fail(std::move(stop), budget_.stopCause());
        return false;
    }
    std::unique_ptr<poppler::page> page(doc_->create_page(page_++));
    if (!page) return true;
    const poppler::ustring text = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout);
    AppendLines(text.to_utf8(), chunk_);
    if (std::string stop = budget_.charge(chunk_.size()); !stop.empty()) {
        fail(std::move(stop), budget_.stopCause());
        chunk_.clear(); // a page past the budget is not handed out
        return false;
    }
    return true;
}

} // namespace engine::readers
