#pragma once
#include "TextSource.h"
#include "XmlReader.h"

#include <string>

namespace engine::readers {

class SharedStrings;

// The cells of one worksheet (xl/worksheets/sheetN.xml), a row per line, the cells
// of a row separated by tabs: shared strings looked up, inline strings and values
// (numbers as stored) as they are. Formulas are not text.
class SheetText : public TextSource {
public:
    // `part` and `shared` must outlive the source.
    SheetText(TextSource& part, const SharedStrings& shared) : xml_(part), shared_(shared) {}
    size_t read(char* buf, size_t n) override;

private:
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
    std::string out_;
    size_t outAt_ = 0;
};

} // namespace engine::readers
