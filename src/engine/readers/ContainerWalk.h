#pragma once
#include "DocumentReader.h"
#include "Sniff.h"
#include "Trouble.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::readers {

class Archive;
class ReadBudget;
class TextSource;

// One file's descent through documents and containers: what DocumentReader does for
// one read. A text, member or part that cannot be read is noted as a trouble and the
// walk goes on with the next, until the budget stops it or the visitor asks to.
class ContainerWalk {
public:
    // `budget` and `visit` must outlive the walk.
    ContainerWalk(ReadBudget& budget, const DocumentReader::TextVisitor& visit) : budget_(budget), visit_(visit) {}

    // Reads `fd` as format `format`; its texts are labelled `label` or below it.
    void readAs(Format format, int fd, const std::string& label, int depth);

    // True once the visitor asked to stop.
    bool stoppedByVisitor() const { return stopped_; }
    // What could not be read, in the order met.
    const std::vector<Trouble>& troubles() const { return troubles_; }
    // Bytes of text handed out and taken by the visitor.
    uint64_t textBytes() const { return textBytes_; }

private:
    bool goOn() const;
    void note(const std::string& label, Cause cause, const std::string& detail);
    // Notes why `text` ended early, if it did.
    void noteFailure(const std::string& label, const TextSource& text);
    void readMembers(Archive& archive, const std::string& label, int depth);
    void readCompressed(int fd, const std::string& label, int depth);
    void readMember(TextSource& member, const std::string& label, int depth);
    // The member's first bytes, whose kind `head` tells, followed by the rest of it.
    void readMemberAfter(std::string head, TextSource& member, const std::string& label, int depth);
    // Hands `text` to the visitor and notes why it ended early.
    void visit(const std::string& label, TextSource& text);
    // The messages of a mail or an mbox, then each message's attachments.
    void readMail(int fd, bool mbox, const std::string& label, int depth);

    ReadBudget& budget_;
    const DocumentReader::TextVisitor& visit_;
    bool stopped_ = false;
    std::vector<Trouble> troubles_;
    uint64_t textBytes_ = 0;
};

} // namespace engine::readers
