#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine::readers {

class ReadBudget;

// What a zip file holds when it is a document rather than an archive, decided by its
// manifest ([Content_Types].xml with the main part of Word, Excel or PowerPoint; the
// "mimetype" member of OpenDocument and EPUB), and which parts carry its text, in
// reading order (a Word body is followed by its footnotes, endnotes, headers and
// footers).
class ZipDocument {
public:
    enum class Kind { None, Word, Workbook, Slides, OpenDocument, Book };

    // Looks through the zip in `fd` (kept open by the caller).
    ZipDocument(int fd, ReadBudget& budget);

    Kind kind() const { return kind_; }
    const std::vector<std::string>& parts() const { return parts_; }
    // A workbook's shared strings part, read before its sheets; "" when it has none.
    const std::string& sharedStrings() const { return sharedStrings_; }
    // Why the zip could not be looked through whole, or its book planned; empty when
    // all is well. A document kind found before the damage stays found.
    const std::string& failure() const { return failure_; }

private:
    void list();
    void planBook();
    // Puts `parts_` in the order the main part declares them (its sheets or slides by
    // relationship id), when it declares them all; else they stay in number order.
    void orderAsDeclared(const std::string& main, std::string_view listed);
    // The whole (small) member `name`; "" when it is missing, larger than `max` or
    // damaged.
    std::string readSmall(const std::string& name, uint64_t max);

    int fd_;
    ReadBudget& budget_;
    Kind kind_ = Kind::None;
    std::vector<std::string> parts_;
    std::string sharedStrings_;
    std::string failure_;
};

} // namespace engine::readers
