/*
 * Turns a design given in twips, points and colours into widget geometry, fonts and palettes. The
 * palette functions change a copy of the widget's palette and set it back.
 */
#include "WindowLook.h"

#include "Twips.h"

#include <QRectF>
#include <QWidget>

void PlaceInTwips(QWidget* control, int left, int top, int width, int height) {
    // Each value is rounded on its own: left 8 and width 8 give 1 + 1 = 2 pixels, though 16 twips
    // alone round to 1.
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceInTwips(QWidget* control, const QRectF& twips) {
    PlaceInTwips(control, qRound(twips.x()), qRound(twips.y()), qRound(twips.width()), qRound(twips.height()));
}

QFont WindowFont(const QStringList& families, double points, bool bold) {
    QFont font = WindowFontOfParentWeight(families, points);
    // This call marks the weight as chosen even when false; a font without it takes the parent's
    // weight.
    font.setBold(bold);
    return font;
}

QFont WindowFontOfParentWeight(const QStringList& families, double points) {
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    return font;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, InkOn(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor InkOn(const QColor& ground) {
    // Lightness runs from 0 to 1: (0, 0, 128) has about 0.25 and gets white.
    return ground.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}
