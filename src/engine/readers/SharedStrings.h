#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::readers {

class TextSource;

// A spreadsheet's shared strings (xl/sharedStrings.xml): the cells of its sheets
// name them by index. Held whole while the sheets are read, within a byte limit.
class SharedStrings {
public:
    // Reads the part; returns why it could not be, or "".
    std::string load(TextSource& part, uint64_t maxBytes);

    // The string at `index`, or "" for an index the part did not define.
    const std::string& at(size_t index) const;

private:
    std::vector<std::string> strings_;
};

} // namespace engine::readers
