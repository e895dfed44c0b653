#include "AsciiRowWidth.h"

#include <QChar>
#include <QLatin1Char>
#include <algorithm>

namespace viewer {

AsciiRowWidth::AsciiRowWidth(const QFontMetrics& metrics) {
    for (size_t i = 0; i < advance_.size(); ++i) {
        // The list shows control characters as their Unicode pictures.
        const QChar drawn = i < 0x20    ? QChar(char16_t(0x2400 + i))
                            : i == 0x7f ? QChar(char16_t(0x2421))
                                        : QLatin1Char(char(i));
        advance_[i] = metrics.horizontalAdvance(drawn);
    }
    // A tab moves on to the next stop, which Qt sets 80 pixels apart (eight spaces
    // where those are wider).
    tab_ = std::max(80, 8 * advance_[' ']);
    perByte_ = std::max(
        {metrics.maxWidth(), metrics.horizontalAdvance(QChar(0xfffd)), metrics.horizontalAdvance(QChar(0x2400)), tab_});
}

int AsciiRowWidth::atMost(QByteArrayView bytes) const {
    int sum = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t')
            sum += tab_;
        else if (byte < advance_.size())
            sum += advance_[byte];
        else
            sum += perByte_; // a byte of a letter beyond ASCII, or one that is no UTF-8
    }
    // Kerning moves letters by a small part of their advance; an eighth covers it.
    return sum + sum / 8 + 1;
}

} // namespace viewer
