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

// The windows were drawn in the colours of a light desktop. Under a dark palette (its
// window ground darker than its text) each drawn colour is turned to its dark-desktop
// counterpart, so a window follows the palette rather than stay a light patch.
bool IsDarkPalette(const QPalette& palette);

// A drawn ground under the application's palette: as drawn under a light one; under a
// dark one with its lightness turned over, keeping its hue (light grey becomes dark
// grey, white black).
QColor DesignGround(const QColor& drawn);

// A drawn ink under the application's palette: as drawn under a light one; under a dark
// one lightened most of the way to white, keeping its hue, so it reads on the dark
// counterpart of any ground the windows were drawn with.
QColor DesignInk(const QColor& drawn);

// Fills `widget`'s background with the drawn ground `colour` as it shows under the
// application's palette (`DesignGround`; a child widget is see-through without it) and
// gives the texts drawn straight on it, in it and its children, the ink that reads on
// that ground.
void PaintBackground(QWidget* widget, const QColor& colour);

// Black on a light ground, white on a dark one.
QColor InkOn(const QColor& ground);
