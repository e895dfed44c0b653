// Any bytes after a PDF header, page by page through Poppler.
#include "engine/readers/PdfText.h"
#include "engine/readers/ReadBudget.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    // A file in memory gives PdfText the descriptor it needs without touching the disk.
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ReadLimits limits;
    limits.maxExtractedBytes = 8 << 20;
    ReadBudget budget(limits, size, {});
    PdfText pdf(fd, budget);
    char buf[4096];
    // The text is thrown away: what counts is that reading comes to an end without a crash. The
    // descriptor stays open until then.
    while (pdf.read(buf, sizeof buf) > 0) {
    }
    ::close(fd);
    return 0;
}
