#pragma once
#include "TextSource.h"
#include "Utf16Decoder.h"

#include <memory>
#include <string>

namespace engine::readers {

// Plain text as the matcher should see it: a UTF-8 byte order mark is dropped, a
// UTF-16 text with its byte order mark is decoded to UTF-8, every other text is
// passed on byte for byte.
class BomText : public TextSource {
public:
    enum class Encoding { Bytes, Utf8Bom, Utf16Le, Utf16Be };

    // `raw` must outlive this source.
    explicit BomText(TextSource& raw) : raw_(raw) {}
    size_t read(char* buf, size_t n) override;

    // Known once the first read has returned.
    Encoding encoding() const { return encoding_; }

private:
    void detect();
    size_t rawRead(char* buf, size_t n);
    // Refills decoded_ from the raw text; false once both are exhausted.
    bool decodeMore(size_t want);

    TextSource& raw_;
    Encoding encoding_ = Encoding::Bytes;
    bool detected_ = false;
    bool rawEnded_ = false;
    std::string head_;
    std::unique_ptr<Utf16Decoder> decoder_;
    std::string decoded_;
    size_t decodedAt_ = 0;
    std::string input_;
};

} // namespace engine::readers
