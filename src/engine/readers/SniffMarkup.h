#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::readers {

// Texts that are documents by what their first bytes say, though they have no magic of
// their own: a mail, a mailbox and a web page. Each looks at no more than kSniffBytes,
// so that every caller decides alike however much it has read.

// A message as a mail program saves it (.eml, a Maildir file): header fields from the
// first line on, at least two of them ones only mail has, up to the empty line that
// ends them or the end of what is seen.
bool LooksLikeMail(const uint8_t* head, size_t n);
// An mbox: a "From " line, then a message's header fields.
bool LooksLikeMbox(const uint8_t* head, size_t n);
// A web page: after blanks, an XML declaration and comments, "<!DOCTYPE html" or
// "<html". A fragment or a template that starts otherwise stays text.
bool LooksLikeHtml(const uint8_t* head, size_t n);

} // namespace engine::readers
