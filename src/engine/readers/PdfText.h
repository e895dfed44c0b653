#pragma once
#include "ChunkedSource.h"

#include <string>

namespace engine::readers {

class PdfHelper;
class ReadBudget;

// The text of a PDF, page after page, a line per text line in reading order. Poppler
// holds a whole page's layout while it reads it (gigabytes for one large page), so it
// runs in a helper process under an address-space limit; the text comes back through
// a socket, and the helper is killed as soon as the search is cancelled or the budget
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
    // false once none comes (the document ended, the search was cancelled).
    bool fill(bool anyByte);
    // The document ended with the helper's `code`; the helper is free for the next.
    void ended(char code);
    // The helper's output ended before the document: how it ended says why.
    void died();
    std::string memoryText() const;

    ReadBudget& budget_;
    PdfHelper* helper_ = nullptr; // while it reads this document
    bool codeNext_ = false;       // the end mark came; its code is the next byte
};

} // namespace engine::readers
