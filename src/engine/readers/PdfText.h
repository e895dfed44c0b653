#pragma once
#include "ChunkedSource.h"

#include <memory>
#include <string>

namespace poppler {
class document;
}

namespace engine::readers {

class ReadBudget;

// The text of a PDF, page after page, a line per text line in reading order, through
// Poppler, which reads the file in pieces as it needs them; the text is held one page
// at a time.
class PdfText : public ChunkedSource {
public:
    // Opens the PDF in `fd` (kept open by the caller); failure() says why it could not.
    PdfText(int fd, ReadBudget& budget);
    ~PdfText() override;

private:
    bool makeChunk() override;

    ReadBudget& budget_;
    std::unique_ptr<poppler::document> doc_;
    int page_ = 0;
};

} // namespace engine::readers
