#pragma once

#include <QByteArrayView>
#include <QFontMetrics>
#include <array>

namespace viewer {

// How wide a row of printable ASCII can be drawn at most, from the advances of its
// letters alone, with room for kerning: telling it costs no text layout, so the
// rows that cannot be the widest are passed over without being measured.
class AsciiRowWidth {
public:
    explicit AsciiRowWidth(const QFontMetrics& metrics);
    // The bound for `bytes`; -1 when they hold anything but printable ASCII and tabs.
    int atMost(QByteArrayView bytes) const;

private:
    std::array<int, 95> advance_{}; // of ' ' to '~'
    int tab_ = 0;
};

} // namespace viewer
