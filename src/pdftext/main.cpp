// trawlix-pdf-text: the text of PDFs, for the search. Poppler holds a whole page's
// layout while it reads it, and a single page can need gigabytes: run apart, under
// an address-space limit, its memory is bounded and the search can stop it at once.
// One helper reads a thread's PDFs one after another, sparing each the start.
#include "FileHandOver.h"
#include "PdfPages.h"
#include "PdfTextProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool WriteAll(const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t put = ::write(STDOUT_FILENO, data, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        left -= static_cast<size_t>(put);
    }
    return true;
}

pdftext::ExitCode Extract(int fd) {
    const pdftext::PdfPages pdf("/proc/self/fd/" + std::to_string(fd));
    switch (pdf.state()) {
    case pdftext::PdfPages::State::Damaged: return pdftext::kDamaged;
    case pdftext::PdfPages::State::Encrypted: return pdftext::kEncrypted;
    case pdftext::PdfPages::State::Open: break;
    }
    std::string page;
    for (int i = 0; i < pdf.count(); ++i) {
        page.assign(1, pdftext::kPageStart);
        if (!WriteAll(page)) std::exit(pdftext::kDone); // the reader is gone
        page.clear();
        pdf.appendPage(i, page);
        if (!WriteAll(page)) std::exit(pdftext::kDone);
    }
    return pdftext::kDone;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) return pdftext::kUsage;
    char* end = nullptr;
    const unsigned long long maxMemory = std::strtoull(argv[1], &end, 10);
    if (*end != '\0' || maxMemory == 0) return pdftext::kUsage;
    // Left behind by a reader that died, the helper goes too.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Under a lower limit of the user's (ulimit -v) the helper stays within that one.
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return pdftext::kUsage;
    limit.rlim_cur = limit.rlim_max = std::min<rlim_t>(maxMemory, limit.rlim_max);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return pdftext::kUsage;
    for (int fd; (fd = pdftext::TakeHandedFile(STDIN_FILENO)) >= 0;) {
        pdftext::ExitCode code;
        try {
            code = Extract(fd);
        } catch (const std::bad_alloc&) {
            code = pdftext::kOutOfMemory;
        }
        ::close(fd);
        if (!WriteAll(std::string{pdftext::kDocumentEnd, code})) return pdftext::kDone;
        // What Poppler left behind after running out of memory is not trusted.
        if (code == pdftext::kOutOfMemory) return code;
    }
    return pdftext::kDone;
}
