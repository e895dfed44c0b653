#pragma once
#include "ChunkedSource.h"
#include "FlowRules.h"
#include "XmlReader.h"

#include <string>
#include <vector>

namespace engine::readers {

// The text of an XML part as lines: what FlowRules call a paragraph, a row or a
// slide line ends with "\n". Reads the part as it goes; holds one chunk of text.
class FlowText : public ChunkedSource {
public:
    // `part` and `rules` must outlive the source.
    FlowText(TextSource& part, const FlowRules& rules, XmlReader::Dialect dialect = XmlReader::Dialect::Xml)
        : xml_(part, dialect),
          rules_(rules) {}

private:
    bool makeChunk() override;
    void onStart();
    void onEnd();
    void onText(std::string_view text);
    void endLine();
    void put(std::string_view s);

    XmlReader xml_;
    const FlowRules& rules_;
    int skipDepth_ = 0;
    int textDepth_ = 0;
    int cellDepth_ = 0;
    int cellsInRow_ = 0;
    // One entry per open paragraph or row: whether a paragraph of its own (a text
    // box's) ended inside it, outside any table cell.
    std::vector<bool> lineHadInner_;
    bool lineEmpty_ = true;
    bool spacePending_ = false;
    bool done_ = false;
};

} // namespace engine::readers
