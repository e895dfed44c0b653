#include "WindowLook.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QRectF>
#include <QWidget>

namespace {

// How far a drawn ink moves towards white under a dark palette: the dark blues and
// reds of the design then stand out from every turned-over ground by more than 4.5:1.
constexpr float kInkTowardsWhite = 0.7F;

} // namespace

void PlaceInTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

void PlaceInTwips(QWidget* control, const QRectF& twips) {
    PlaceInTwips(control, qRound(twips.x()), qRound(twips.y()), qRound(twips.width()), qRound(twips.height()));
}

QFont WindowFont(const QStringList& families, double points, bool bold) {
    QFont font = WindowFontOfParentWeight(families, points);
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

bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor DesignGround(const QColor& drawn) {
    if (!IsDarkPalette(QGuiApplication::palette())) return drawn;
    const QColor hsl = drawn.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), 1.0F - hsl.lightnessF());
}

QColor DesignInk(const QColor& drawn) {
    if (!IsDarkPalette(QGuiApplication::palette())) return drawn;
    const auto lighter = [](float channel) { return channel + (1.0F - channel) * kInkTowardsWhite; };
    return QColor::fromRgbF(lighter(drawn.redF()), lighter(drawn.greenF()), lighter(drawn.blueF()));
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    const QColor ground = DesignGround(colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, InkOn(ground));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QColor InkOn(const QColor& ground) {
    return ground.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}
