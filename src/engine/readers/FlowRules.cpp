#include "FlowRules.h"

namespace engine::readers {

const FlowRules& FlowRules::Word() {
    // Tab stops (w:tabs/w:tab) live in the paragraph properties, hence pPr skipped.
    static const FlowRules rules{.textIn = {"t"},
                                 .skip = {"pPr", "rPr", "instrText", "delText"},
                                 .lineEnds = {"p", "tr"},
                                 .breaks = {"br", "cr"},
                                 .tabs = {"tab"},
                                 .spaces = {},
                                 .cells = {"tc"}};
    return rules;
}

const FlowRules& FlowRules::Slides() {
    static const FlowRules rules{.textIn = {"t"},
                                 .skip = {"pPr", "rPr"},
                                 .lineEnds = {"p", "tr"},
                                 .breaks = {"br"},
                                 .tabs = {"tab"},
                                 .spaces = {},
                                 .cells = {"tc"}};
    return rules;
}

const FlowRules& FlowRules::OpenDocument() {
    static const FlowRules rules{.textIn = {"p", "h"},
                                 .skip = {"tracked-changes", "annotation", "annotation-end"},
                                 .lineEnds = {"p", "h", "table-row"},
                                 .breaks = {"line-break"},
                                 .tabs = {"tab"},
                                 .spaces = {"s"},
                                 .cells = {"table-cell", "covered-table-cell"},
                                 .collapseSpace = true};
    return rules;
}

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
                                 .collapseSpace = true};
    return rules;
}

} // namespace engine::readers
