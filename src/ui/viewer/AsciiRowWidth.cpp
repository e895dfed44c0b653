#include "AsciiRowWidth.h"

#include <QLatin1Char>

namespace viewer {

AsciiRowWidth::AsciiRowWidth(const QFontMetrics& metrics) {
    for (size_t i = 0; i < advance_.size(); ++i) advance_[i] = metrics.horizontalAdvance(QLatin1Char(char(' ' + i)));
}

int AsciiRowWidth::atMost(const QByteArray& bytes) const {
    int sum = 0;
    for (const char c : bytes) {
        if (c < ' ' || c > '~') return -1;
        sum += advance_[size_t(c - ' ')];
    }
    // Kerning moves letters by a small part of their advance; an eighth covers it.
    return sum + sum / 8 + 1;
}

} // namespace viewer
