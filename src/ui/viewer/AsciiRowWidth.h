#pragma once

#include <QByteArrayView>
#include <QFontMetrics>
#include <array>

namespace viewer {

// How wide a row can be drawn at most, from the advances of its ASCII letters and of the
// pictures that stand for control characters, and for every other byte the widest any
// byte is drawn: telling it costs no text layout, so the rows that cannot be the widest
// are passed over without being measured.
class AsciiRowWidth {
public:
    explicit AsciiRowWidth(const QFontMetrics& metrics);
    // The bound for `bytes`.
    int atMost(QByteArrayView bytes) const;
    // No byte of a row is drawn wider than this: the broadest letter, the marks that
    // stand for undecodable bytes and control characters, a tab.
    int perByte() const { return perByte_; }

private:
    std::array<int, 128> advance_{}; // of each ASCII byte as drawn (a control as its picture)
    int tab_ = 0;
    int perByte_ = 0;
};

} // namespace viewer
