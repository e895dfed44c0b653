#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace engine::readers {

// The PDF text helper process one thread reads its PDFs through: started for the first,
// kept for the next ones (a start costs more than reading a small PDF), killed when the
// thread ends, and whenever a reading stops in the middle of a document.
class PdfHelper {
public:
    // The calling thread's helper.
    static PdfHelper& OfThisThread();

    PdfHelper() = default;
    ~PdfHelper();
    PdfHelper(const PdfHelper&) = delete;
    PdfHelper& operator=(const PdfHelper&) = delete;

    // Hands the PDF `fd` over, first starting a helper limited to `maxMemory` bytes when
    // none runs with that limit; false, saying why, when none could be started.
    bool hand(int fd, uint64_t maxMemory, std::string& why);
    // Where the text of the document handed over comes from.
    int output() const { return socket_; }
    // After too many documents a fresh helper starts, so that what Poppler keeps
    // from one to the next never adds up.
    void documentEnded();
    // The helper's output ended before its document did: reaps it and returns its wait
    // status, or -1 when that is unknown.
    int reap();
    // Kills the helper: it is in the middle of a document nobody reads any further.
    void stop();

private:
    bool startHelper(uint64_t maxMemory, std::string& why);

    pid_t pid_ = -1;
    int socket_ = -1;
    uint64_t maxMemory_ = 0;
    int documents_ = 0;
};

} // namespace engine::readers
