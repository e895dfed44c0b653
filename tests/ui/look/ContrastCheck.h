#pragma once

#include <QStringList>

class QColor;
class QWidget;

// Contrast between two colours as the web's accessibility guidelines measure it: from
// 1 (same lightness) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Every text of `window` that is on show and stands out by less than 4.5:1 from what
// is drawn behind it, one line each: the widget, the text, both colours and the ratio.
// The colours are those the window's style draws with: for each kind of widget the
// palette roles of its text and its ground, the ground taken from the nearest widget
// that paints one; for a rich-text view, the colours of each piece of its document.
QStringList UnreadableTexts(QWidget* window);
