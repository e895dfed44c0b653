/*
 * Turns layout measurements in twips into widget pixels, converting position and size separately,
 * and builds fonts from an ordered list of families.
 */
#include "TwipsPlacement.h"

#include "app/Twips.h"

#include <QWidget>

void PlaceInTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QFont WindowFont(const QStringList& families, double points, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
