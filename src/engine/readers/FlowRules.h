#pragma once
#include <string_view>
#include <vector>

namespace engine::readers {

// How the elements of one kind of XML part turn into lines of text. Elements are
// named without their namespace prefix.
struct FlowRules {
    using Names = std::vector<std::string_view>;

    // Text counts only inside these elements; empty means everywhere.
    Names textIn;
    // Whole subtrees that hold no document text (settings, tab stops, scripts).
    Names skip;
    // A paragraph, heading or table row ends a line when its element ends.
    Names lineEnds;
    // An explicit line break.
    Names breaks;
    // A tab character, and a run of spaces (its count in attribute "c").
    Names tabs;
    Names spaces;
    // Table cells: the cells of one row share a line, separated by tabs, and the
    // paragraphs of one cell are separated by spaces.
    Names cells;
    // Runs of white space count as one space, as in HTML and OpenDocument text.
    bool collapseSpace = false;
    // The line ends that make a line even when empty, as Word and OpenDocument text
    // paragraphs do, so that line numbers count paragraphs; HTML-like nesting would
    // only add blank lines.
    Names emptyLines;

    // word/document.xml of a .docx
    static const FlowRules& Word();
    // ppt/slides/slideN.xml of a .pptx
    static const FlowRules& Slides();
    // content.xml of an OpenDocument text, spreadsheet or presentation
    static const FlowRules& OpenDocument();
    // the XHTML chapters of an EPUB book
    static const FlowRules& Xhtml();
    // a web page, parsed as HTML: its title and body
    static const FlowRules& Html();
};

} // namespace engine::readers
