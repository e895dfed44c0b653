#include "WindowLook.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The least contrast of a turned-over ground with the palette's base, and of a text
// with its ground. The guidelines ask 3:1 of a control against what lies beside it; a
// little more is asked, as the style shades a group box's inside and a list box's face
// a little off the colours it is given. A ground is kept a hair darker than white text
// needs, as the lightness that reaches a luminance is rounded up to whole channels.
constexpr double kGroundFromBase = 3.4;
constexpr double kTextOnGround = 4.5;
constexpr double kWhiteTextOnGround = 4.55;

// At least this far a drawn ink moves towards white under a dark palette.
constexpr double kInkTowardsWhite = 0.7;

double Channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Channel(colour.redF()) + 0.7152 * Channel(colour.greenF()) + 0.0722 * Channel(colour.blueF());
}

// The least `step` in [from, 1] for which `colour(step)`, as drawn in whole 8-bit
// channels, reaches `luminance`; 1 when none does. `colour` must grow lighter as the
// step grows.
double LeastStepTo(double luminance, double from, const std::function<QColor(double)>& colour) {
    const auto reaches = [&](double step) { return Luminance(QColor(colour(step).rgb())) >= luminance; };
    if (reaches(from)) return from;
    double low = from;
    double high = 1.0;
    for (int i = 0; i < 20; ++i) {
        const double middle = (low + high) / 2;
        (reaches(middle) ? high : low) = middle;
    }
    return high;
}

// How light a turned-over ground is made: as far above the luminance that stands out
// from the palette's base as it was above black, so the design's greys stay apart,
// but never so light that white text falls below its contrast.
double LiftedLuminance(double turnedOver, const QPalette& palette) {
    const double clearOfBase = kGroundFromBase * (Luminance(palette.color(QPalette::Base)) + 0.05) - 0.05;
    const double whiteTextReads = (1.0 + 0.05) / kWhiteTextOnGround - 0.05;
    return std::max(turnedOver, std::min(clearOfBase + turnedOver, whiteTextReads));
}

// `colour` moved `share` of the way to white.
QColor TowardsWhite(const QColor& colour, double share) {
    const auto lighter = [share](float channel) { return float(channel + (1.0 - channel) * share); };
    return QColor::fromRgbF(lighter(colour.redF()), lighter(colour.greenF()), lighter(colour.blueF()));
}

} // namespace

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

bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < palette.color(QPalette::WindowText).lightnessF();
}

QColor DesignGround(const QColor& drawn) {
    const QPalette palette = QGuiApplication::palette();
    if (!IsDarkPalette(palette)) return drawn;
    const QColor hsl = drawn.toHsl();
    const auto ofLightness = [&hsl](double lightness) {
        return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness));
    };
    const double turnedOver = 1.0 - hsl.lightnessF();
    const double luminance = LiftedLuminance(Luminance(ofLightness(turnedOver)), palette);
    return QColor(ofLightness(LeastStepTo(luminance, turnedOver, ofLightness)).rgb());
}

QColor DesignInk(const QColor& drawn, const QColor& drawnGround) {
    if (!IsDarkPalette(QGuiApplication::palette())) return drawn;
    return InkThatReadsOn(TowardsWhite(drawn, kInkTowardsWhite), DesignGround(drawnGround));
}

QColor InkThatReadsOn(const QColor& ink, const QColor& ground) {
    const double reads = kTextOnGround * (Luminance(ground) + 0.05) - 0.05;
    const auto towardsWhite = [&ink](double share) { return TowardsWhite(ink, share); };
    return QColor(towardsWhite(LeastStepTo(reads, 0.0, towardsWhite)).rgb());
}

void PaintBackground(QWidget* widget, const QColor& colour) {
    const QColor ground = DesignGround(colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, InkOn(ground));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void FillAsABox(QWidget* listBox) {
    const QPalette palette = QGuiApplication::palette();
    if (IsDarkPalette(palette)) SetColour(listBox, QPalette::Button, palette.color(QPalette::Base));
}

QColor InkOn(const QColor& ground) {
    // Lightness runs from 0 to 1: (0, 0, 128) has about 0.25 and gets white.
    return ground.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = Luminance(a) + 0.05;
    const double second = Luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}
