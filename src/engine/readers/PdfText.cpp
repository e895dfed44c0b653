#include "PdfText.h"

#include "PdfHelper.h"
#include "ReadBudget.h"
#include "pdftext/PdfTextProtocol.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace engine::readers {
namespace {

// How long the reader waits for the helper before it asks the cancel check again: a
// cancel takes effect within this, whatever the helper is busy with.
constexpr int kCancelPollMs = 100;

} // namespace

PdfText::PdfText(int fd, ReadBudget& budget) : budget_(budget) {
    PdfHelper& helper = PdfHelper::OfThisThread();
    if (std::string why; !helper.hand(fd, budget_.limits().maxPdfMemory, why)) {
        fail(std::move(why), Cause::ReaderError);
        return;
    }
    helper_ = &helper;
    // The helper marks its first page once it has the file open: until then whether the
    // PDF is damaged or locked is unknown. The text of the page may follow at once.
    fill(true);
}

PdfText::~PdfText() {
    // A document read only in part leaves the helper in the middle of it.
    if (helper_) helper_->stop();
}

std::string PdfText::memoryText() const {
    return "needs more than " + std::to_string(budget_.limits().maxPdfMemory >> 20) + " MB of memory";
}

void PdfText::ended(char code) {
    PdfHelper& helper = *std::exchange(helper_, nullptr);
    switch (code) {
    case pdftext::kDone: return helper.documentEnded();
    case pdftext::kDamaged: helper.documentEnded(); return fail("damaged PDF", Cause::Damaged);
    case pdftext::kEncrypted: helper.documentEnded(); return fail("encrypted PDF", Cause::Encrypted);
    case pdftext::kOutOfMemory: helper.stop(); return fail(memoryText(), Cause::OverSizeBudget);
    default: helper.stop(); return fail("the PDF reader failed", Cause::ReaderError);
    }
}

void PdfText::died() {
    const int status = std::exchange(helper_, nullptr)->reap();
    if (status < 0) return fail("the PDF reader vanished", Cause::ReaderError);
    // Poppler aborts when an allocation fails.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) return fail(memoryText(), Cause::OverSizeBudget);
    if (WIFSIGNALED(status))
        return fail("damaged PDF: the reader ended with signal " + std::to_string(WTERMSIG(status)), Cause::Damaged);
    fail("the PDF reader ended early", Cause::ReaderError);
}

bool PdfText::fill(bool anyByte) {
    char buf[64 * 1024];
    while (helper_) {
        if (std::string stop = budget_.cancelled(); !stop.empty()) {
            fail(std::move(stop), budget_.stopCause());
            return false;
        }
        pollfd wait{helper_->output(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, kCancelPollMs);
        if (ready < 0 && errno != EINTR) {
            fail("the PDF reader's socket failed", Cause::ReaderError);
            return false;
        }
        if (ready <= 0) continue;
        const ssize_t got = ::read(helper_->output(), buf, sizeof buf);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            died();
            return false;
        }
        // The page marks say only that the helper is at work; the end mark and its code
        // come last.
        const size_t before = chunk_.size();
        bool end = false;
        for (ssize_t i = 0; i < got && !end; ++i) {
            if (codeNext_) {
                ended(buf[i]);
                end = true;
            } else if (buf[i] == pdftext::kDocumentEnd) {
                codeNext_ = true;
            } else if (buf[i] != pdftext::kPageStart) {
                chunk_ += buf[i];
            }
        }
        if (chunk_.size() > before) {
            if (!charge(budget_, chunk_.size() - before)) {
                chunk_.clear(); // past the budget nothing more is handed out
                return false;
            }
            return true;
        }
        if (end) return false;
        if (anyByte) return true;
    }
    return false;
}

bool PdfText::makeChunk() {
    if (!failure().empty() || !helper_) return false;
    return fill(false);
}

} // namespace engine::readers
