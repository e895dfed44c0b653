#pragma once
#include "ReadBudget.h"
#include "Trouble.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
        Failed,      // something could not be read (damaged, encrypted, past a limit): see troubles
        Cancelled,   // the cancel check said so
    };
    struct Result {
        Status status;
        // The first trouble, labelled ("a.zip/b.txt: encrypted"); "" when none.
        std::string reason;
        // Every text, member or part that could not be read, or was read only as bytes
        // because it lay too deep, in the order met.
        std::vector<Trouble> troubles;
        // Bytes of text the visitor took: 0 means nothing came out as text.
        uint64_t textBytes = 0;
    };

    explicit DocumentReader(ReadLimits limits = {}, ReadBudget::CancelCheck cancel = {})
        : limits_(limits),
          cancel_(std::move(cancel)) {}

    // Reads the open regular file `fd` (the caller keeps it and closes it). What cannot
    // be read is passed over: the texts before and after it are handed out.
    Result read(int fd, const TextVisitor& visit) const;

private:
    ReadLimits limits_;
    ReadBudget::CancelCheck cancel_;
};

} // namespace engine::readers
