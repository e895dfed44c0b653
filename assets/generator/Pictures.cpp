/*
 * Draws the icons as layers of vector shapes, and the bar fills as gradients directly in pixels.
 * The icon shapes use fixed coordinates on a 256-unit square; BeginPainting scales that square to
 * the bitmap, while the SVG uses it unscaled as its view box. Layers go on from back to front,
 * pages, magnifier, then tick, and each covers part of the one before. The drawing helpers leave
 * their pen and brush set on the shared painter, so each must choose its own before it draws.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgGenerator>

namespace assetgen {
namespace {

const QColor kInk(0x1F, 0x3A, 0x6E);
const QColor kPageEdge(0x3D, 0x5A, 0x80);
const QColor kTextLine(0x9A, 0xA8, 0xBA);

// The back sheet comes first so that the front page hides most of it.
void DrawPages(QPainter& p) {
    p.setPen(QPen(kPageEdge.lighter(125), 5));
    p.setBrush(QColor(0xE3, 0xEA, 0xF4));
    p.drawRoundedRect(QRectF(28, 16, 132, 172), 10, 10);

    // Front page with a folded top-right corner.
    QPainterPath page;
    page.moveTo(60, 44);
    page.lineTo(158, 44);
    page.lineTo(196, 82);
    page.lineTo(196, 232);
    page.lineTo(60, 232);
    page.closeSubpath();
    p.setPen(QPen(kPageEdge, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // The fold fills the corner that the page outline cuts off, 38 units each way. Its path stays
    // open: filling closes it implicitly, and the diagonal edge already has the page's stroke.
    QPainterPath fold;
    fold.moveTo(158, 44);
    fold.lineTo(158, 82);
    fold.lineTo(196, 82);
    p.setBrush(QColor(0xD5, 0xDE, 0xEA));
    p.drawPath(fold);

    p.setPen(QPen(kTextLine, 9, Qt::SolidLine, Qt::RoundCap));
    // Gives five lines, at y = 104, 126, 148, 170 and 192; the next, 214, is past the limit. The
    // remainder by 44 alternates between 16 and 38, so short lines ending at 150 alternate with
    // long ones ending at 176.
    for (int y = 104; y <= 212; y += 22) p.drawLine(QPointF(80, y), QPointF(y % 44 == 16 ? 150 : 176, y));
}

void DrawMagnifier(QPainter& p, bool withHit) {
    const QPointF centre(140, 142);
    const double radius = 58;

    // The handle is a 30-unit dark stroke under an 18-unit lighter one, which leaves a border
    // about 6 units wide. It is drawn before the rim, which then covers its inner end.
    p.setPen(QPen(QColor(0x5B, 0x3A, 0x1A), 30, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(188, 190), QPointF(236, 238));
    p.setPen(QPen(QColor(0xA8, 0x6B, 0x32), 18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(190, 192), QPointF(234, 236));

    // The gradient's centre sits up and to the left of the lens, like a light reflection. Both
    // stops are partly transparent, so the page shows through the glass.
    QRadialGradient glass(centre + QPointF(-18, -18), radius * 1.3);
    glass.setColorAt(0.0, QColor(235, 246, 255, 200));
    glass.setColorAt(1.0, QColor(150, 196, 240, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);

    if (withHit) {
        // The saved state confines the clip to the hit. If the clip stayed on, the rim below would
        // lose the outer half of its 16-unit stroke.
        p.save();
        QPainterPath lens;
        lens.addEllipse(centre, radius, radius);
        p.setClipPath(lens);
        p.setBrush(QColor(0xFF, 0xD4, 0x3B, 230));
        p.drawRoundedRect(QRectF(centre.x() - 46, centre.y() - 12, 92, 24), 6, 6);
        p.setPen(QPen(QColor(0x4A, 0x4A, 0x4A), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(centre.x() - 34, centre.y()), QPointF(centre.x() + 34, centre.y()));
        p.restore();
    }

    p.setPen(QPen(QColor(255, 255, 255, 210), 8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counterclockwise from three o'clock, so this glint
    // runs from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(centre.x() - 40, centre.y() - 40, 80, 80), 100 * 16, 70 * 16);

    // The rim goes on last to cover the edge of the glass. It relies on the empty brush set above;
    // a filled ellipse would hide the lens.
    p.setPen(QPen(kInk, 16));
    p.drawEllipse(centre, radius, radius);
}

void DrawTick(QPainter& p) {
    const QPointF centre(62, 196);
    p.setPen(QPen(Qt::white, 8));
    p.setBrush(QColor(0x2E, 0x9E, 0x44));
    p.drawEllipse(centre, 50, 50);
    QPainterPath tick;
    tick.moveTo(centre + QPointF(-24, 2));
    tick.lineTo(centre + QPointF(-6, 20));
    tick.lineTo(centre + QPointF(26, -18));
    p.setPen(QPen(Qt::white, 15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

QImage TransparentCanvas(int size) {
    // A new QImage holds uninitialised pixels, so the fill is needed before anything is painted.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void BeginPainting(QPainter& p, QImage& image) {
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the shapes: at 64 pixels the factor is 0.25, and the page's
    // 6-unit outline becomes 1.5 pixels wide.
    p.scale(image.width() / 256.0, image.height() / 256.0);
}

} // namespace

QImage MakeProgramIcon(int size) {
    QImage image = TransparentCanvas(size);
    QPainter p;
    BeginPainting(p, image);
    DrawPages(p);
    DrawMagnifier(p, false);
    // Painting ends here because the painter's destructor would run only after the return value
    // has been prepared.
    p.end();
    return image;
}

QByteArray MakeProgramIconSvg() {
    QBuffer svg;
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setSize(QSize(256, 256));
    generator.setViewBox(QRect(0, 0, 256, 256));
    generator.setTitle(QStringLiteral("Trawlix"));
    QPainter p(&generator);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPages(p);
    DrawMagnifier(p, false);
    // The generator completes the document when painting ends, so the buffer must not be read
    // before this.
    p.end();
    return svg.data();
}

QImage MakeFoundIcon(int size) {
    QImage image = TransparentCanvas(size);
    QPainter p;
    BeginPainting(p, image);
    DrawPages(p);
    DrawMagnifier(p, true);
    DrawTick(p);
    p.end();
    return image;
}

QImage MakeBarFill(int width, int height, bool lineBar) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor dark = lineBar ? QColor(0x0F, 0x76, 0x6E) : QColor(0x1D, 0x4E, 0xD8);
    const QColor light = lineBar ? QColor(0x5E, 0xEA, 0xD4) : QColor(0x7C, 0xB6, 0xFB);
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0.0, light.lighter(115));
    // The two middle stops lie close together to make a glossy break: at height 20, light turns to
    // dark between y = 9 and y = 11.
    fill.setColorAt(0.45, light);
    fill.setColorAt(0.55, dark.lighter(120));
    fill.setColorAt(1.0, dark);
    p.fillRect(image.rect(), fill);
    p.setPen(QColor(255, 255, 255, 110));
    p.drawLine(0, 1, width, 1);
    p.end();
    return image;
}

} // namespace assetgen
