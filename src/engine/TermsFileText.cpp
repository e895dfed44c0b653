/*
 * Reads a terms file or standard input to its end, then turns the bytes into UTF-8 according to
 * the byte order mark they start with. Decoding waits until everything is read, so a character
 * split between two reads needs no special care. A failure at any step comes back as a result with
 * an error text and read left false.
 */
#include "TermsFileText.h"

#include "Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

std::string FromUtf16(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) {
        const auto a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return bigEndian ? uint32_t(a << 8 | b) : uint32_t(b << 8 | a);
    };
    // Starts behind the two bytes of the byte order mark, which the caller has already matched.
    size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = 0x1F600. The extra step of 2 skips the low half.
                utf8::AppendCodePoint(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A high surrogate without its low half uses up only its own unit, so the unit after it is
        // still decoded normally.
        utf8::AppendCodePoint(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (i < bytes.size()) utf8::AppendCodePoint(out, kReplacement);
    return out;
}

TermsFileText Failed(const std::string& path, int error) {
    TermsFileText result;
    result.error = path + ": " + std::strerror(error);
    return result;
}

} // namespace

std::string DecodeTermsBytes(std::string bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
    if (bytes.rfind("\xFF\xFE", 0) == 0) return FromUtf16(bytes, false);
    if (bytes.rfind("\xFE\xFF", 0) == 0) return FromUtf16(bytes, true);
    return bytes;
}

TermsFileText ReadTermsFile(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed(path, errno);
    TermsFileText result;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (!standardInput) close(fd);
            return Failed(path, EISDIR);
        }
        if (S_ISREG(st.st_mode)) result.identity = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    }
    std::string bytes;
    char buffer[64 * 1024];
    // Holds the read's errno, since the close below may overwrite it before the message is made.
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read before any data arrived is no failure, so the read is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(buffer, size_t(n));
    }
    if (!standardInput) close(fd);
    if (error != 0) return Failed(path, error);
    result.read = true;
    result.text = DecodeTermsBytes(std::move(bytes));
    return result;
}

} // namespace engine
