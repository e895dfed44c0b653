// Any bytes as a saved mail or an mbox, the first byte picks which: headers, encoded
// words, multiparts (nested, cut short, without boundaries), transfer encodings,
// charsets, attachments read as documents, forwarded messages. Every read ends with
// texts and a reason for each thing it could not read.
#include "engine/readers/ContainerWalk.h"
#include "engine/readers/ReadBudget.h"
#include "engine/readers/TextSource.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::readers;
    if (size == 0) return 0;
    const int fd = memfd_create("fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) std::abort();
    ReadLimits limits;
    limits.maxExtractedBytes = 8 << 20;
    limits.ratioFloor = 1 << 20;
    limits.maxIndexBytes = 1 << 20;
    ReadBudget budget(limits, size, {});
    uint64_t handedOut = 0;
    const DocumentReader::TextVisitor visit = [&](const std::string&, TextSource& text) {
        char buf[4096];
        while (const size_t got = text.read(buf, sizeof buf)) handedOut += got;
        return true;
    };
    ContainerWalk walk(budget, visit);
    walk.readAs(data[0] % 2 ? Format::Mbox : Format::Mail, fd, "", 0);
    ::close(fd);
    if (handedOut > 2 * limits.maxExtractedBytes + (64 << 20)) std::abort();
    for (const Trouble& t : walk.troubles())
        if (t.detail.empty() || t.cause == Cause::Cancelled) std::abort();
    if (walk.textBytes() != handedOut) std::abort();
    return 0;
}
