#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

// The auxiliary windows are drawn up in twips; these place their controls in pixels.

// Sets a control's position and size, given in twips, inside its parent.
void PlaceInTwips(QWidget* control, int left, int top, int width, int height);

// A font by its first available family, at `points` (fractions allowed), bold or not.
QFont WindowFont(const QStringList& families, double points, bool bold = false);
