/*
 * Keeps a window's outer rectangle in the settings file in twips and turns it back into pixels on
 * restore. Both modes pass the same checks first: a valid screen, a place on it and a caption that
 * yields a non-blank key.
 */
#include "FormPosition.h"

#include "FramePlacement.h"
#include "Globals.h"
#include "IniFile.h"
#include "NormalFrame.h"
#include "SystemServices.h"
#include "Twips.h"
#include "WindowPosition.h"

#include <QScreen>
#include <QWidget>

namespace {

const QString kNotPreviouslyLoaded = QStringLiteral("NOT PREVIOUSLY LOADED");

QRect ToTwips(const QRect& pixels) {
    return QRect(PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y()), PixelsToTwips(pixels.width()),
                 PixelsToTwips(pixels.height()));
}

QRect ScreenTwips(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen ? ToTwips(screen->virtualGeometry()) : QRect();
}

} // namespace

void FormPosition(QWidget* window, int mode) {
    if (window == nullptr) return;
    NormalFrame::Watch(window);
    const QRect screen = ScreenTwips(window);
    if (!screen.isValid()) return;
    // A minimised or maximised window saves the place it returns to.
    const QRect outer = ToTwips(NormalFrame::OuterRect(window));
    // The virtual desktop's corner need not be at 0, so the place is made relative to it: with the
    // corner at x -100, x 50 becomes 150.
    if (!IsPositionOnScreen(outer.translated(-screen.topLeft()), screen.size())) return;
    const QString key = FormPositionKey(window->windowTitle());
    if (key.trimmed().isEmpty()) return;

    if (mode != 1) {
        WriteIniString(QStringLiteral("General"), key, FormatWindowPosition(outer), globals.gblIniFile);
        return;
    }

    const QString stored = ReadIniString(QStringLiteral("General"), key, kNotPreviouslyLoaded, globals.gblIniFile);
    if (stored == kNotPreviouslyLoaded) {
        CenterForm(window);
        return;
    }
    const QRect wanted = ParseWindowPosition(stored);
    const QRect pixels(TwipsToPixels(wanted.x()), TwipsToPixels(wanted.y()), TwipsToPixels(wanted.width()),
                       TwipsToPixels(wanted.height()));
    // Captured by value: the placement calls this again after the function has returned, when the
    // frame changes.
    FramePlacement::Apply(window, [pixels](const QSize&) { return pixels; });
}
