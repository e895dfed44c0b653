/*
 * Picks the largest font size at which a note fits its label, and cuts the text when none does.
 * Fit does the work and runs again whenever the size or the indent changes; it starts from note_
 * and designFont_ each time, so a label that grows gets its larger font and full text back.
 */
#include "NoteLabel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr double kSmallestPoints = 7.0;
constexpr double kPointStep = 0.25;

} // namespace

NoteLabel::NoteLabel(const QString& note, const QFont& font, QWidget* parent)
    : QLabel(parent),
      note_(note),
      designFont_(font) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Fit();
}

void NoteLabel::setFirstLineIndent(int pixels) {
    if (pixels == indent_) return;
    indent_ = pixels;
    Fit();
}

void NoteLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->size() != event->oldSize()) Fit();
}

QString NoteLabel::Indented(const QFont& font, const QString& text) const {
    // Spaces, as the first line's start must wrap with the rest of the text.
    const qreal space = std::max(qreal(1), QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    // Rounded up so the gap is no narrower than asked: 50 pixels with 4-pixel spaces takes 13
    // spaces. The lower bound of 1 above rules out a division by zero.
    return QString(static_cast<qsizetype>(std::ceil(indent_ / space)), QLatin1Char(' ')) + text;
}

bool NoteLabel::Fits(const QFont& font, const QString& text) const {
    // The room is as good as endless in height, so only the width limits the text and the height
    // it needs can be compared with the label's.
    const QRect room(0, 0, width(), 1 << 20);
    return QFontMetrics(font).boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).height() <=
           height();
}

void NoteLabel::Fit() {
    // Measured as drawn: with what the font leaves open (its weight) taken from the parent.
    QFont font = parentWidget() != nullptr ? designFont_.resolve(parentWidget()->font()) : designFont_;
    // From 8.25 points this tries 8.25, 8, 7.75 and so on down to 7; the tiny tolerance keeps
    // rounding from losing the last step. The indent is rebuilt each time because the width of a
    // space changes with the font.
    for (double points = designFont_.pointSizeF(); points >= kSmallestPoints - 1e-9; points -= kPointStep) {
        font.setPointSizeF(points);
        const QString text = Indented(font, note_);
        if (Fits(font, text)) {
            setFont(font);
            setText(text);
            setToolTip(QString());
            return;
        }
    }
    // The whole note has failed by now, so a word goes before the first test. The loop stops at
    // one word even if that does not fit.
    QStringList words = note_.split(QLatin1Char(' '));
    QString text;
    do {
        words.removeLast();
        text = Indented(font, words.join(QLatin1Char(' ')) + QStringLiteral("\u2026"));
    } while (words.size() > 1 && !Fits(font, text));
    setFont(font);
    setText(text);
    setToolTip(note_);
}
