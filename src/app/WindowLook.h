#pragma once

#include <QFont>
#include <QPalette>
#include <QStringList>

class QColor;
class QRectF;
class QWidget;

// The windows are drawn up in twips, with fonts and colours of their own; these turn
// that design into pixels, fonts and palettes.

// The families of the windows' two faces. Liberation Sans has the widths of the fonts
// the layouts were drawn for, so texts fit their places where those are not installed.
inline const QStringList kSansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")};
inline const QStringList kArial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("DejaVu Sans")};

// Sets a control's position and size, given in twips, inside its parent.
void PlaceInTwips(QWidget* control, int left, int top, int width, int height);

// The same for a place worked out in fractions of a twip, rounded to whole twips.
void PlaceInTwips(QWidget* control, const QRectF& twips);

// A font by its first available family, at `points` (fractions allowed), bold or not.
QFont WindowFont(const QStringList& families, double points, bool bold = false);

// A font by its first available family, at `points`, that leaves the weight open: the
// widget it is set on is bold or not as its parent is.
QFont WindowFontOfParentWeight(const QStringList& families, double points);

// Gives `widget` `colour` for `role`, keeping the rest of its palette.
void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Fills `widget`'s background with `colour` (a child widget is see-through without
// it) and gives the texts drawn straight on it, in it and its children, the ink that
// reads on that colour: a fixed ground under the desktop palette's text colour would
// be light on light in a dark theme.
void PaintBackground(QWidget* widget, const QColor& colour);

// Black on a light ground, white on a dark one.
QColor InkOn(const QColor& ground);
