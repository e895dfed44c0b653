#pragma once
#include "ChunkedSource.h"

#include <string>
#include <sys/types.h>

namespace engine::readers {

class ReadBudget;

// The text of a PDF, page after page, a line per text line in reading order. Poppler
// holds a whole page's layout while it reads it (gigabytes for one large page), so it
// runs in a helper process under an address-space limit; the text comes back through
// a pipe, and the helper is killed as soon as the search is cancelled or the budget
// is spent, whatever page it is in.
class PdfText : public ChunkedSource {
public:
    // Starts reading the PDF in `fd` (kept open by the caller); failure() says why it
    // could not.
    PdfText(int fd, ReadBudget& budget);
    ~PdfText() override;
    PdfText(const PdfText&) = delete;
    PdfText& operator=(const PdfText&) = delete;

private:
    bool makeChunk() override;
    // Waits for the helper's next text (or, with `anyByte`, a page mark) into chunk_;
    // false once none comes (the pipe ended, the search was cancelled).
    bool fill(bool anyByte);
    // Reaps the helper and turns how it ended into the text's failure, if it failed.
    void finish();
    void stop();

    ReadBudget& budget_;
    pid_t helper_ = -1;
    int pipe_ = -1;
    bool pageStarted_ = false;
};

} // namespace engine::readers
