#pragma once
#include "TextSource.h"

#include <string>

namespace engine::readers {

// Text already in memory (a small part read whole, the bytes a sniff looked at),
// optionally followed by the rest of another source.
class StringSource : public TextSource {
public:
    explicit StringSource(std::string text, TextSource* rest = nullptr) : text_(std::move(text)), rest_(rest) {}
    size_t read(char* buf, size_t n) override;

private:
    std::string text_;
    size_t at_ = 0;
    TextSource* rest_;
};

} // namespace engine::readers
