#pragma once
#include "SharedStrings.h"
#include "TextSource.h"
#include "ZipDocument.h"
#include "ZipIndex.h"

#include <memory>

namespace engine::readers {

class Archive;
class ReadBudget;

// The text of an office document, OpenDocument file or book: its content parts one
// after the other, each read from the zip as a stream and turned into lines.
class DocumentText : public TextSource {
public:
    // `fd`, `doc` and `budget` must outlive the source.
    DocumentText(int fd, const ZipDocument& doc, ReadBudget& budget)
        : fd_(fd),
          doc_(doc),
          budget_(budget),
          index_(fd) {}
    ~DocumentText() override;
    size_t read(char* buf, size_t n) override;

private:
    // Opens the next part that is there; false when none is left or one failed.
    bool openNext();
    // Positions part_ on member `name`; false if the zip has no such member.
    bool findMember(const std::string& name);
    void closePart();

    int fd_;
    const ZipDocument& doc_;
    ReadBudget& budget_;
    // Where each part lies, read once; a zip it does not cover is walked instead.
    ZipIndex index_;
    size_t next_ = 0;
    bool sharedLoaded_ = false;
    SharedStrings shared_;
    std::unique_ptr<Archive> archive_;
    std::unique_ptr<TextSource> member_;
    std::unique_ptr<TextSource> text_;
};

} // namespace engine::readers
