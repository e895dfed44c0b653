// Any bytes after a PDF header, page by page through Poppler: the extraction the PDF
// helper runs, called in-process (the reader that starts the helper only passes its
// output on).
#include "pdftext/PdfPages.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    {
        const pdftext::PdfPages pdf("/proc/self/fd/" + std::to_string(fd));
        std::string text;
        for (int i = 0; i < pdf.count() && text.size() < (8u << 20); ++i) pdf.appendPage(i, text);
    }
    ::close(fd);
    return 0;
}
