#pragma once
#include "FlowText.h"
#include "TextSource.h"
#include "XmlReader.h"

#include <memory>

namespace engine::readers {

// The text of a web page: tags out, entities decoded, scripts and styles left out,
// block elements as lines, inline elements joined to the words around them.
class HtmlText : public TextSource {
public:
    HtmlText(std::unique_ptr<TextSource> page, XmlReader::Dialect dialect)
        : page_(std::move(page)),
          text_(*page_, FlowRules::Html(), dialect) {}
    size_t read(char* buf, size_t n) override;

private:
    std::unique_ptr<TextSource> page_;
    FlowText text_;
};

} // namespace engine::readers
