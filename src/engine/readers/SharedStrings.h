#pragma once
#include "Trouble.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::readers {

class TextSource;

// A spreadsheet's shared strings (xl/sharedStrings.xml): the cells of its sheets
// name them by index. Held whole while the sheets are read, within a byte limit.
class SharedStrings {
public:
    // Reads the part; false when it could not be, and `why` says why (its label empty).
    bool load(TextSource& part, uint64_t maxBytes, Trouble& why);

    // The string at `index`, or "" for an index the part did not define.
    const std::string& at(size_t index) const;

private:
    std::vector<std::string> strings_;
};

} // namespace engine::readers
