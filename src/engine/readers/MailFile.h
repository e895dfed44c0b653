#pragma once
#include "MessageRanges.h"
#include "Trouble.h"

#include <memory>
#include <string>
#include <vector>

struct _GMimeObject;
struct _GMimeMessage;
struct _GMimeParser;
struct _GMimeParserOptions;
struct _GMimeStream;

namespace engine::readers {

class ReadBudget;
class TextSource;

// The messages of a saved mail or an mbox, one at a time, through GMime. Each message
// gives its own text (headers and body parts, decoded) and its attachments, each a
// document of its own. The parser keeps the structure of one message in memory and
// reads the content of its parts from the file when they are read; a message whose
// structure would take too much memory is passed over with a reason.
class MailFile {
public:
    struct Attachment {
        std::string name; // its file name, or "attachment N"; a label only
        _GMimeObject* part;
    };

    // Reads the open file `fd` from its start (the caller keeps it open); `budget`
    // must outlive this.
    MailFile(int fd, bool mbox, ReadBudget& budget);
    ~MailFile();
    MailFile(const MailFile&) = delete;
    MailFile& operator=(const MailFile&) = delete;

    // Parses the next message; false once none is left.
    bool next();
    // The current message's number, from 1.
    int number() const { return number_; }
    // What was damaged or encrypted in the current message, labelled as below it.
    const std::vector<Trouble>& troubles() const { return troubles_; }
    // The current message's own text; none for one too costly to parse (see troubles()).
    std::unique_ptr<TextSource> text();
    const std::vector<Attachment>& attachments() const { return attachments_; }
    // The decoded content of one of the current message's attachments.
    std::unique_ptr<TextSource> open(const Attachment& attachment);
    // Why no further message could be found; "" when the file simply ended.
    const std::string& error() const { return error_; }

private:
    // Parses the message in `range`, unless it is too costly to.
    void parse(const MessageRanges::Range& range);
    void collect(_GMimeObject* object, int depth);
    void addAttachment(_GMimeObject* object, const char* fileName);

    ReadBudget& budget_;
    int fd_;
    bool mbox_;
    MessageRanges ranges_;
    _GMimeParserOptions* options_ = nullptr;
    _GMimeMessage* message_ = nullptr;
    int number_ = 0;
    std::vector<Trouble> troubles_;
    std::vector<_GMimeObject*> bodies_;
    std::vector<Attachment> attachments_;
    std::string error_;
};

} // namespace engine::readers
