// Any bytes as a file: archives, compressed files (also .lzma, and those whose text is
// no tar), zip documents, zips without their directory, PDFs (through their helper),
// and what they nest, the copies of nested ones within a small disk budget. Every read
// ends, within the limits, with texts and a reason for each thing it could not read.
#include "engine/readers/DiskBudget.h"
#include "engine/readers/DocumentReader.h"
#include "engine/readers/TextSource.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ReadLimits limits;
    limits.maxExtractedBytes = 8 << 20;
    limits.ratioFloor = 1 << 20;
    limits.maxIndexBytes = 1 << 20;
    limits.maxPdfMemory = 256 << 20;
    limits.disk = std::make_shared<DiskBudget>(1 << 20);
    uint64_t handedOut = 0;
    const auto result = DocumentReader(limits).read(fd, [&](const std::string&, TextSource& text) {
        char buf[4096];
        while (const size_t got = text.read(buf, sizeof buf)) handedOut += got;
        return true;
    });
    ::close(fd);
    // Every temporary copy was given back.
    if (!limits.disk->take(limits.disk->max())) std::abort();
    // Text handed out past the limit means a limit that does not hold.
    if (handedOut > 2 * limits.maxExtractedBytes + (64 << 20)) std::abort();
    if (result.status == DocumentReader::Status::Failed && (result.reason.empty() || result.troubles.empty()))
        std::abort();
    // Every trouble says what it was; the text counted is the text taken, so that a
    // file that gave none is searched as its bytes.
    for (const Trouble& t : result.troubles)
        if (t.detail.empty()) std::abort();
    if (result.status != DocumentReader::Status::NotDocument && result.textBytes != handedOut) std::abort();
    return 0;
}
