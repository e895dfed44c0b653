#pragma once

// How the reader hands the helper a PDF over their socket: one byte with the open file
// attached. Both ends go through these, so that they cannot come to disagree.
namespace pdftext {

// Hands the open file `fd` over `socket`; false when the other end did not take it (it
// is gone, say). Never raises SIGPIPE.
bool HandOverFile(int socket, int fd);
// The file handed over `socket` next, opened close-on-exec; -1 once the socket closed
// or something else came.
int TakeHandedFile(int socket);

} // namespace pdftext
