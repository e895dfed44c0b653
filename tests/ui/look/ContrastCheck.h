#pragma once

#include <QStringList>

class QColor;
class QWidget;

// Every text of `window` that is on show and stands out by less than 4.5:1 from what
// is drawn behind it, one line each: the widget, the text, both colours and the ratio.
// The colours are those the window's style draws with: for each kind of widget the
// palette roles of its text and its ground, the ground taken from the nearest widget
// that paints one; for a rich-text view, the colours of each piece of its document.
QStringList UnreadableTexts(QWidget* window);

// Every box, check box and radio button of `window` on show whose edge and fill both
// stand out by less than 3:1 from the ground around it, one line each. The colours are
// taken from a picture of the window as the style draws it: the ground the commonest
// one just outside the control (for a check box or radio button, its indicator), the
// edge the commonest on its outline, the fill the commonest a little inside that (a
// check mark or an option's dot lies further in). Controls on the palette's own window
// ground are left to the palette and the style.
QStringList FaintControls(QWidget* window);
