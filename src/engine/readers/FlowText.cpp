#include "FlowText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::readers {
namespace {

bool In(const FlowRules::Names& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A text:s element may ask for any number of spaces; a hostile part must not turn
// one element into megabytes.
constexpr long kMaxSpaces = 256;

} // namespace

void FlowText::put(std::string_view s) {
    if (s.empty()) return;
    chunk_ += s;
    lineEmpty_ = false;
}

void FlowText::endLine() {
    if (cellDepth_ > 0) {
        // A paragraph inside a table cell: the row stays one line.
        if (!lineEmpty_) spacePending_ = true;
        return;
    }
    chunk_ += '\n';
    lineEmpty_ = true;
    spacePending_ = false;
    cellsInRow_ = 0;
}

void FlowText::onStart() {
    const std::string_view name = xml_.name();
    if (skipDepth_ > 0 || In(rules_.skip, name)) {
        ++skipDepth_;
        return;
    }
    if (In(rules_.textIn, name)) ++textDepth_;
    if (In(rules_.cells, name)) {
        if (cellsInRow_++ > 0) put("\t");
        spacePending_ = false;
        ++cellDepth_;
    } else if (In(rules_.lineEnds, name)) {
        // A text box's paragraphs inside a paragraph are lines of their own, not glued
        // to the text before them.
        if (!lineHadInner_.empty() && cellDepth_ == 0) {
            lineHadInner_.back() = true;
            if (!lineEmpty_) endLine();
        }
        lineHadInner_.push_back(false);
    } else if (In(rules_.breaks, name)) {
        endLine();
    } else if (In(rules_.tabs, name)) {
        put("\t");
    } else if (In(rules_.spaces, name)) {
        const long count = std::clamp(std::strtol(xml_.attribute("c").c_str(), nullptr, 10), 1L, kMaxSpaces);
        put(std::string(static_cast<size_t>(count), ' '));
        spacePending_ = false;
    }
}

void FlowText::onEnd() {
    const std::string_view name = xml_.name();
    if (skipDepth_ > 0) {
        --skipDepth_;
        return;
    }
    if (In(rules_.textIn, name) && textDepth_ > 0) --textDepth_;
    if (In(rules_.cells, name)) {
        if (cellDepth_ > 0) --cellDepth_;
        spacePending_ = false;
    } else if (In(rules_.lineEnds, name)) {
        const bool hadInner = !lineHadInner_.empty() && lineHadInner_.back();
        if (!lineHadInner_.empty()) lineHadInner_.pop_back();
        // What is left of a paragraph after its text box is no empty line of its own.
        if ((!In(rules_.emptyLines, name) || hadInner) && lineEmpty_ && cellDepth_ == 0)
            cellsInRow_ = 0;
        else
            endLine();
    }
}

void FlowText::onText(std::string_view text) {
    if (skipDepth_ > 0 || (!rules_.textIn.empty() && textDepth_ == 0)) return;
    std::string piece;
    piece.reserve(text.size() + 1);
    for (char c : text) {
        const bool lineEnd = c == '\n' || c == '\r';
        if (!rules_.collapseSpace) {
            // A line end inside a run of text would split its paragraph's line.
            if (spacePending_) piece += ' ';
            spacePending_ = false;
            piece += lineEnd ? ' ' : c;
        } else if (lineEnd || c == ' ' || c == '\t') {
            spacePending_ = spacePending_ || !lineEmpty_ || !piece.empty();
        } else {
            if (spacePending_) piece += ' ';
            spacePending_ = false;
            piece += c;
        }
    }
    put(piece);
}

bool FlowText::makeChunk() {
    // Gather a few KB at a time: one call per XML node would cost more than the text.
    while (chunk_.size() < 16 * 1024 && !done_) {
        switch (xml_.next()) {
        case XmlReader::Event::Start: onStart(); break;
        case XmlReader::Event::End: onEnd(); break;
        case XmlReader::Event::Text: onText(xml_.text()); break;
        case XmlReader::Event::Done:
            if (!lineEmpty_) endLine();
            done_ = true;
            break;
        case XmlReader::Event::Error:
            fail(xml_.error(), xml_.errorCause());
            // The text before the fault is a line of its own, not the start of the next part's.
            cellDepth_ = 0;
            if (!lineEmpty_) endLine();
            done_ = true;
            break;
        }
    }
    return !done_;
}

} // namespace engine::readers
