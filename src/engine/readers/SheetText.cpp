/*
 * Turns the XML events of one worksheet into rows of text. onStart notes a cell's type and clears
 * its value, text events fill the value, and onEnd puts the cell out, since only then is the value
 * whole. This state lives in the members, so a chunk may end in the middle of a row and the next
 * makeChunk call goes on from there.
 */
#include "SheetText.h"

#include "SharedStrings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::readers {
namespace {

// A cell holds at most 32,767 characters; more is a hostile part, not a cell.
constexpr size_t kMaxCellBytes = 4 * 32767;

// Keeps a row on one line: each line end character becomes a space, so "a\r\nb" comes out with
// two.
void AppendOneLine(std::string& out, std::string_view text) {
    for (char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
}

} // namespace

void SheetText::onStart() {
    const std::string_view name = xml_.name();
    if (name == "rPh") ++phonetic_;
    if (name == "row") cellsInRow_ = 0;
    if (name == "c") {
        type_ = xml_.attribute("t");
        value_.clear();
    }
    if (name == "v" || name == "t") inValue_ = phonetic_ == 0;
}

void SheetText::onEnd() {
    const std::string_view name = xml_.name();
    if (name == "rPh" && phonetic_ > 0) --phonetic_;
    if (name == "v" || name == "t") inValue_ = false;
    if (name == "c") {
        if (cellsInRow_++ > 0) chunk_ += '\t';
        // For type "s" the value is an index counted from 0: "2" puts out the third shared string.
        if (type_ == "s")
            AppendOneLine(chunk_, shared_.at(static_cast<size_t>(std::strtoull(value_.c_str(), nullptr, 10))));
        else
            AppendOneLine(chunk_, value_);
    }
    if (name == "row") chunk_ += '\n';
}

bool SheetText::makeChunk() {
    while (chunk_.size() < 16 * 1024 && !done_) {
        switch (xml_.next()) {
        case XmlReader::Event::Start: onStart(); break;
        case XmlReader::Event::End: onEnd(); break;
        case XmlReader::Event::Text:
            if (inValue_ && value_.size() < kMaxCellBytes) value_ += xml_.text();
            break;
        case XmlReader::Event::Done: done_ = true; break;
        case XmlReader::Event::Error:
            fail(xml_.error(), xml_.errorCause());
            // The row read so far ends its line: the next sheet's first row is its own.
            if (cellsInRow_ > 0) chunk_ += '\n';
            done_ = true;
            break;
        }
    }
    return !done_;
}

} // namespace engine::readers
