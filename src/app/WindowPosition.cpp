/*
 * Turns window rectangles into fixed-width text and back, and decides whether a place is usable.
 * Writing pads and clamps each number to the same length, so that reading can cut the text by
 * position. Each piece read goes through one lenient number scanner.
 */
#include "WindowPosition.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFieldLength = 8;
constexpr int kValueLength = 4 * kFieldLength;
constexpr int kVisibleMargin = 700;

// 300 gives 00000300 and -300 gives -0000300.
QString FormatField(int value) {
    if (value >= 0) return QStringLiteral("%1").arg(std::min(value, 99999999), kFieldLength, 10, QLatin1Char('0'));
    // Negated in 64 bits, because the smallest int has no positive counterpart in 32.
    return QLatin1Char('-') + QStringLiteral("%1").arg(std::min(-static_cast<qint64>(value), qint64{9999999}),
                                                       kFieldLength - 1, 10, QLatin1Char('0'));
}

} // namespace

QString FormatWindowPosition(const QRect& twips) {
    return FormatField(twips.x()) + FormatField(twips.y()) + FormatField(twips.width()) + FormatField(twips.height());
}

int ReadNumberAtStart(QStringView field) {
    qsizetype i = 0;
    while (i < field.size() && (field[i] == QLatin1Char(' ') || field[i] == QLatin1Char('\t'))) ++i;
    const bool negative = i < field.size() && field[i] == QLatin1Char('-');
    if (negative) ++i;
    double number = 0;
    bool any = false;
    for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i) {
        number = number * 10 + (field[i].unicode() - '0');
        any = true;
    }
    if (i < field.size() && field[i] == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i) {
            number += scale * (field[i].unicode() - '0');
            scale /= 10;
            any = true;
        }
    }
    if (!any) return 0;
    // The sign is applied before the floor, so -1.5 gives -2. Clamping must come before the cast,
    // since converting a double outside the range of int is undefined.
    const double value = std::floor(negative ? -number : number);
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

QRect ParseWindowPosition(const QString& value) {
    const QString cut = value.left(kValueLength);
    const QStringView view(cut);
    const int left = ReadNumberAtStart(view.mid(0, kFieldLength));
    // The start is capped at the view's length, so a short value yields an empty piece and thus 0.
    const int top = ReadNumberAtStart(view.mid(std::min<qsizetype>(kFieldLength, view.size()), kFieldLength));
    const int width = ReadNumberAtStart(view.mid(std::min<qsizetype>(2 * kFieldLength, view.size()), kFieldLength));
    // In a value shorter than 32 characters this overlaps earlier fields: with 8 characters in
    // all, left and height read the same ones.
    const int height = ReadNumberAtStart(view.right(std::min<qsizetype>(kFieldLength, view.size())));
    return QRect(left, top, width, height);
}

QString FormPositionKey(const QString& caption) {
    const QString foundText = QStringLiteral("Found Text");
    if (caption.left(foundText.size()) == foundText) return foundText;
    return caption;
}

bool IsPositionOnScreen(const QRect& windowTwips, const QSize& screenTwips) {
    // Widened to 64 bits so that adding the size cannot overflow. A window at -5000 with width
    // 5600 has 600 twips showing and is refused.
    const qint64 left = windowTwips.x();
    const qint64 top = windowTwips.y();
    return left + windowTwips.width() >= kVisibleMargin && top + windowTwips.height() >= kVisibleMargin &&
           left <= screenTwips.width() - kVisibleMargin && top <= screenTwips.height() - kVisibleMargin;
}
