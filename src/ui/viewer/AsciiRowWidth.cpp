#include "AsciiRowWidth.h"

#include <QLatin1Char>
#include <algorithm>

namespace viewer {

AsciiRowWidth::AsciiRowWidth(const QFontMetrics& metrics) {
    for (size_t i = 0; i < advance_.size(); ++i) advance_[i] = metrics.horizontalAdvance(QLatin1Char(char(' ' + i)));
    // A tab moves on to the next stop, which Qt sets 80 pixels apart (eight spaces
    // where those are wider).
    tab_ = std::max(80, 8 * advance_[0]);
}

int AsciiRowWidth::atMost(QByteArrayView bytes) const {
    int sum = 0;
    for (const char c : bytes) {
        if (c == '\t')
            sum += tab_;
        else if (c < ' ' || c > '~')
            return -1;
        else
            sum += advance_[size_t(c - ' ')];
    }
    // Kerning moves letters by a small part of their advance; an eighth covers it.
    return sum + sum / 8 + 1;
}

} // namespace viewer
