#pragma once
#include "DocumentReader.h"
#include "Sniff.h"

#include <string>

namespace engine::readers {

class ReadBudget;
class TextSource;

// One file's descent through documents and containers: what DocumentReader does for
// one read. Every step returns why it failed, or "".
class ContainerWalk {
public:
    // `budget` and `visit` must outlive the walk.
    ContainerWalk(ReadBudget& budget, const DocumentReader::TextVisitor& visit) : budget_(budget), visit_(visit) {}

    // Reads `fd` as format `format`; its texts are labelled `label` or below it.
    std::string readAs(Format format, int fd, const std::string& label, int depth);
    // True once the visitor asked to stop.
    bool stoppedByVisitor() const { return stopped_; }

private:
    std::string readArchive(int fd, const std::string& label, int depth);
    std::string readMember(TextSource& member, const std::string& label, int depth);
    // Hands `text` to the visitor; returns why it ended early, labelled, or "".
    std::string visit(const std::string& label, TextSource& text);

    ReadBudget& budget_;
    const DocumentReader::TextVisitor& visit_;
    bool stopped_ = false;
};

} // namespace engine::readers
