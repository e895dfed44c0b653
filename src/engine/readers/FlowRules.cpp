/*
 * Holds the tables that tell FlowText where lines, tabs and spaces come from as it goes through a
 * part's XML events. Each table is built at its first use and then shared as a const reference.
 * FlowText tests skip first, so an element named there is dropped with its whole subtree, whatever
 * other list it is in.
 */
#include "FlowRules.h"

namespace engine::readers {

// Spaces inside t are kept as they stand, and a line end there becomes one space. An empty p still
// ends a line, so "a", an empty paragraph and "b" give three lines.
const FlowRules& FlowRules::Word() {
    // Tab stops (w:tabs/w:tab) live in the paragraph properties, hence pPr skipped.
    static const FlowRules rules{.textIn = {"t"},
                                 // A Fallback repeats its AlternateContent's Choice.
                                 .skip = {"pPr", "rPr", "instrText", "delText", "Fallback"},
                                 .lineEnds = {"p", "tr"},
                                 .breaks = {"br", "cr"},
                                 .tabs = {"tab"},
                                 .spaces = {},
                                 .cells = {"tc"},
                                 .collapseSpace = false,
                                 .emptyLines = {"p", "tr"}};
    return rules;
}

// A row with cells "a" and "b" becomes "a", a tab, "b": the p in a cell only leaves a space
// pending, the end of the cell drops it, and tr ends the line.
const FlowRules& FlowRules::Slides() {
    static const FlowRules rules{.textIn = {"t"},
                                 .skip = {"pPr", "rPr", "Fallback"},
                                 .lineEnds = {"p", "tr"},
                                 .breaks = {"br"},
                                 .tabs = {"tab"},
                                 .spaces = {},
                                 .cells = {"tc"},
                                 .collapseSpace = false,
                                 .emptyLines = {"p", "tr"}};
    return rules;
}

// An s element is written past the collapsing, so a count of 3 gives three spaces. A table-row is
// not in emptyLines: a row of one empty cell adds no line, while two empty cells leave a tab and
// so make one.
const FlowRules& FlowRules::OpenDocument() {
    static const FlowRules rules{.textIn = {"p", "h"},
                                 .skip = {"tracked-changes", "annotation", "annotation-end"},
                                 .lineEnds = {"p", "h", "table-row"},
                                 .breaks = {"line-break"},
                                 .tabs = {"tab"},
                                 .spaces = {"s"},
                                 .cells = {"table-cell", "covered-table-cell"},
                                 .collapseSpace = true,
                                 .emptyLines = {"p", "h"}};
    return rules;
}

// With emptyLines empty, a div around a single p gives one line: the p ends it, and the div then
// finds the line empty and adds nothing.
const FlowRules& FlowRules::Xhtml() {
    static const FlowRules rules{.textIn = {"body"},
                                 .skip = {"script", "style"},
                                 .lineEnds = {"p",          "div",    "h1",     "h2",      "h3",
                                              "h4",         "h5",     "h6",     "li",      "tr",
                                              "blockquote", "pre",    "dt",     "dd",      "section",
                                              "article",    "header", "footer", "caption", "figcaption"},
                                 .breaks = {"br", "hr"},
                                 .tabs = {},
                                 .spaces = {},
                                 .cells = {"td", "th"},
                                 .collapseSpace = true,
                                 .emptyLines = {}};
    return rules;
}

const FlowRules& FlowRules::Html() {
    // A book's chapter read as a page: the title too (no textIn), and more elements
    // that end lines. Inline elements (b, span, a) join their text to what is around
    // them, so that "<b>ne</b>edle" reads "needle".
    static const FlowRules rules = [] {
        // A copy, so the additions below leave the shared Xhtml() rules as they are.
        FlowRules html = Xhtml();
        html.textIn = {};
        html.skip.push_back("template");
        // Without title here, its text would run into the first paragraph of the body: "T" and "x"
        // would read "Tx".
        html.lineEnds.insert(html.lineEnds.end(),
                             {"title", "nav", "aside", "main", "address", "figure", "legend", "summary", "details",
                              "option", "ul", "ol", "dl", "table", "form", "fieldset"});
        return html;
    }();
    return rules;
}

} // namespace engine::readers
