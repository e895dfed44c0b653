#pragma once
#include "ReadBudget.h"

#include <functional>
#include <string>

namespace engine::readers {

class TextSource;

// Reads a file as the document or container its content says it is, and hands out
// every text it holds: the text of a PDF, office document or book, the decompressed
// text of a compressed file, each member of an archive (recursively, up to a depth).
// Plain text is not a document: the caller reads it itself, through BomText.
class DocumentReader {
public:
    // Receives each text with its path inside the file ("" for the file's own text,
    // "docs/inner.txt" for a member, "inner.zip/a.txt" for a member of a member). The
    // text is valid only during the call. Returns false to stop reading the file.
    using TextVisitor = std::function<bool(const std::string& innerPath, TextSource& text)>;

    enum class Status {
        NotDocument, // plain text or unknown bytes: nothing was handed out
        Read,        // every text was handed out (or the visitor stopped early)
        Failed,      // damaged, encrypted or past a limit: see reason
        Cancelled,   // the cancel check said so
    };
    struct Result {
        Status status;
        std::string reason;
    };

    explicit DocumentReader(ReadLimits limits = {}, ReadBudget::CancelCheck cancel = {})
        : limits_(limits),
          cancel_(std::move(cancel)) {}

    // Reads the open regular file `fd` (the caller keeps it and closes it). After a
    // failure, texts already handed out stay handed out; the reason names the member
    // that failed.
    Result read(int fd, const TextVisitor& visit) const;

private:
    ReadLimits limits_;
    ReadBudget::CancelCheck cancel_;
};

} // namespace engine::readers
