#include "FormPosition.h"

#include "FramePlacement.h"
#include "Globals.h"
#include "IniFile.h"
#include "SystemServices.h"
#include "Twips.h"
#include "WindowPosition.h"

#include <QScreen>
#include <QWidget>

namespace {

const QString kNotPreviouslyLoaded = QStringLiteral("NOT PREVIOUSLY LOADED");

QRect ToTwips(const QRect& pixels)
{
    return QRect(PixelsToTwips(pixels.x()), PixelsToTwips(pixels.y()), PixelsToTwips(pixels.width()),
                 PixelsToTwips(pixels.height()));
}

// The window's outer rectangle as it is when shown normally: a minimised or maximised
// window reports the place it returns to.
QRect NormalOuterRect(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    if (!(window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return frame;
    const QRect normal = window->normalGeometry();
    if (!normal.isValid())
        return frame;
    const QRect inner = window->geometry();
    return normal.adjusted(frame.left() - inner.left(), frame.top() - inner.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

QSize FrameExtra(const QWidget* window)
{
    return window->frameGeometry().size() - window->size();
}

QRect ScreenTwips(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? ToTwips(screen->virtualGeometry()) : QRect();
}

} // namespace

void FormPosition(QWidget* window, int mode)
{
    if (window == nullptr)
        return;
    const QRect screen = ScreenTwips(window);
    if (!screen.isValid())
        return;
    const QRect outer = ToTwips(NormalOuterRect(window));
    if (!IsPositionOnScreen(outer.translated(-screen.topLeft()), screen.size()))
        return;
    const QString key = FormPositionKey(window->windowTitle());
    if (key.trimmed().isEmpty())
        return;

    if (mode != 1) {
        WriteIniString(QStringLiteral("General"), key, FormatWindowPosition(outer), gblIniFile);
        return;
    }

    const QString stored = ReadIniString(QStringLiteral("General"), key, kNotPreviouslyLoaded, gblIniFile);
    if (stored == kNotPreviouslyLoaded) {
        CenterForm(window);
        return;
    }
    const QRect wanted = ParseWindowPosition(stored);
    const QPoint outerPos(TwipsToPixels(wanted.x()), TwipsToPixels(wanted.y()));
    const QSize outerSize(TwipsToPixels(wanted.width()), TwipsToPixels(wanted.height()));
    FramePlacement::Apply(window, [window, outerPos, outerSize] {
        window->resize(outerSize - FrameExtra(window));
        window->move(outerPos);
    });
}
