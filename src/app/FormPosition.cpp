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

#include <algorithm>

namespace {

const QString kNotPreviouslyLoaded = QStringLiteral("NOT PREVIOUSLY LOADED");

QRect ToTwips(const QRect& pixels) {
    return QRect(PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y()), PixelsToTwips(pixels.width()),
                 PixelsToTwips(pixels.height()));
}

// `outer` moved, as little as it takes, so that its title bar can be reached: the top
// edge no more than a few pixels above the screen's free area (a window pushed against
// the edge may be there) and not at its very bottom, and a grip of the bar's width
// on it sideways. A saved place always passes; a damaged value is brought back.
QPoint ReachablePlace(const QRect& outer, const QRect& area) {
    const int grip = TwipsToPixels(700);
    const int slack = TwipsToPixels(60);
    const int leftMost = area.left() + grip - outer.width();
    const int rightMost = std::max(leftMost, area.right() - grip);
    const int topMost = area.top() - slack;
    const int bottomMost = std::max(topMost, area.bottom() - grip);
    return {std::clamp(outer.left(), leftMost, rightMost), std::clamp(outer.top(), topMost, bottomMost)};
}

QSize FrameExtra(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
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
    const QPoint outerPos(TwipsToPixels(wanted.x()), TwipsToPixels(wanted.y()));
    const QSize outerSize(TwipsToPixels(wanted.width()), TwipsToPixels(wanted.height()));
    FramePlacement::Apply(window, [window, outerPos, outerSize] {
        window->resize(outerSize - FrameExtra(window));
        const QScreen* screen = window->screen();
        const QRect area = screen != nullptr ? screen->availableVirtualGeometry() : QRect();
        window->move(area.isValid() ? ReachablePlace(QRect(outerPos, window->frameGeometry().size()), area) : outerPos);
    });
}
