#pragma once
#include "TextSource.h"

#include <memory>

struct _GMimeStream;
struct _GMimePart;

namespace engine::readers {

class ReadBudget;

// The content of one part of a mail, decoded from its transfer encoding (base64,
// quoted-printable, uuencode) and, for text, from its declared charset to UTF-8;
// counted against the file's budget. Text in an unknown or undeclared charset is
// handed out as it is.
class MailPartSource : public TextSource {
public:
    // `budget` must outlive the source; the part's message too.
    static std::unique_ptr<MailPartSource> Content(_GMimePart* part, ReadBudget& budget);
    // Takes over one reference to `stream`.
    MailPartSource(_GMimeStream* stream, ReadBudget& budget) : stream_(stream), budget_(budget) {}
    ~MailPartSource() override;
    MailPartSource(const MailPartSource&) = delete;
    MailPartSource& operator=(const MailPartSource&) = delete;

    size_t read(char* buf, size_t n) override;
    // Whether the text is UTF-8 by its declared charset (as it was, or converted).
    bool knownUtf8() const { return utf8_; }

private:
    _GMimeStream* stream_;
    ReadBudget& budget_;
    bool utf8_ = false;
};

} // namespace engine::readers
