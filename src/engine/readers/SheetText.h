#pragma once
#include "ChunkedSource.h"
#include "XmlReader.h"

#include <string>

namespace engine::readers {

class SharedStrings;

// The cells of one worksheet (xl/worksheets/sheetN.xml), a row per line, the cells
// of a row separated by tabs: shared strings looked up, inline strings and values
// (numbers as stored) as they are. Formulas are not text.
class SheetText : public ChunkedSource {
public:
    // `part` and `shared` must outlive the source.
    SheetText(TextSource& part, const SharedStrings& shared) : xml_(part), shared_(shared) {}

private:
    bool makeChunk() override;
    void onStart();
    void onEnd();

    XmlReader xml_;
    const SharedStrings& shared_;
    std::string type_;
    std::string value_;
    bool inValue_ = false;
    int phonetic_ = 0;
    int cellsInRow_ = 0;
    bool done_ = false;
};

} // namespace engine::readers
