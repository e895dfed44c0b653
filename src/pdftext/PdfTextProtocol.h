#pragma once

// What the PDF text helper and the reader that starts it agree on. The helper is
// started with the most address space it may take, in bytes, as its one argument, and
// a socket as its standard input and output. Over the socket it is handed one PDF at a
// time, as an open file (one byte with the descriptor attached); it writes the PDF's
// text back, then the end of the document and how it ended, and waits for the next.
// It ends when the socket closes.
namespace pdftext {

// The helper's file name, in the program's helper folder.
inline constexpr const char* kHelperName = "trawlix-pdf-text";

// Written before each page's text (which never holds one), so that the reader knows
// the helper has the file open and is reading a page.
inline constexpr char kPageStart = '\f';
// Written after the text of a document (which never holds one), followed by one of
// the codes below as a byte.
inline constexpr char kDocumentEnd = '\x01';

// How a document ended; also the helper's exit status when it cannot go on. A helper
// killed by a signal ran out of memory in Poppler (which aborts then) or was stopped.
enum ExitCode : char {
    kDone = 0,
    kUsage = 1,
    kDamaged = 2,
    kEncrypted = 3,
    kOutOfMemory = 4,
};

} // namespace pdftext
