#pragma once

// What the PDF text helper and the reader that starts it agree on. The helper is
// started with the PDF as its standard input and the most address space it may take,
// in bytes, as its one argument; it writes the text to its standard output.
namespace pdftext {

// The helper's file name, in the program's helper folder.
inline constexpr const char* kHelperName = "trawlix-pdf-text";

// Written before each page's text (which never holds one), so that the reader knows
// the helper has the file open and is reading a page.
inline constexpr char kPageStart = '\f';

// How the helper ends. Killed by a signal it ran out of memory in Poppler (which
// aborts then) or was stopped by the reader.
enum ExitCode : int {
    kDone = 0,
    kUsage = 1,
    kDamaged = 2,
    kEncrypted = 3,
    kOutOfMemory = 4,
};

} // namespace pdftext
