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

// A drawn ground under the application's palette: as drawn under a light one. Under a
// dark one its lightness is turned over, keeping its hue, and lifted clear of the
// palette's base: the boxes, check boxes and radio buttons are filled with that base,
// and the style draws their rims darker than the ground, so on a ground as dark as the
// base they vanish. It is lifted no further than white text still reads on it.
QColor DesignGround(const QColor& drawn);

// A drawn ink under the application's palette: as drawn under a light one; under a dark
// one moved towards white, keeping what it can of its hue, until it reads on the dark
// counterpart of the drawn ground it stands on.
QColor DesignInk(const QColor& drawn, const QColor& drawnGround);

// `ink`, or where it does not read on the dark `ground` the least move of it towards
// white that does.
QColor InkThatReadsOn(const QColor& ink, const QColor& ground);

// Fills `widget`'s background with the drawn ground `colour` as it shows under the
// application's palette (`DesignGround`; a child widget is see-through without it) and
// gives the texts drawn straight on it, in it and its children, the ink that reads on
// that ground.
void PaintBackground(QWidget* widget, const QColor& colour);

// A list box that cannot be typed into is drawn as a button, in the palette's button
// colour, which under a dark palette lies as near the lifted grounds as the base does
// to the unlifted ones. There it gets the base colour the other boxes are filled with;
// under a light palette it is left as it is.
void FillAsABox(QWidget* listBox);

// Black on a light ground, white on a dark one.
QColor InkOn(const QColor& ground);

// Contrast between two colours as the web's accessibility guidelines measure it: from
// 1 (same lightness) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
