#pragma once
#include "TextSource.h"

#include <memory>
#include <string>

namespace engine::readers {

// A message body from an mbox as its sender wrote it: the mailbox quoted each line
// that starts with "From " (and each already quoted one) with one more ">", which
// comes off again here.
class FromUnquote : public TextSource {
public:
    explicit FromUnquote(std::unique_ptr<TextSource> body) : body_(std::move(body)) {}
    size_t read(char* buf, size_t n) override;

private:
    // Moves what is decided from held_ to out_; a line start that may still turn out
    // to be a quoted "From " stays held.
    void unquote();

    std::unique_ptr<TextSource> body_;
    std::string held_;
    std::string out_;
    size_t taken_ = 0;
    bool lineStart_ = true;
    bool ended_ = false;
};

} // namespace engine::readers
