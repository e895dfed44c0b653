#include "FramePlacement.h"

#include <QEvent>
#include <QWidget>

namespace {

const char* const kObjectName = "FramePlacement";

bool FrameKnown(const QWidget* window)
{
    return window->frameGeometry().size() != window->size();
}

} // namespace

void FramePlacement::Apply(QWidget* window, std::function<void()> place)
{
    delete window->findChild<FramePlacement*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
    place();
    if (!window->isVisible() && !FrameKnown(window))
        new FramePlacement(window, std::move(place));
}

FramePlacement::FramePlacement(QWidget* window, std::function<void()> place)
    : QObject(window), window_(window), place_(std::move(place))
{
    setObjectName(QString::fromLatin1(kObjectName));
    window->installEventFilter(this);
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && window_->isVisible()) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide || type == QEvent::Close) {
            deleteLater();
        } else if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && FrameKnown(window_)) {
            window_->removeEventFilter(this);
            if (!(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
                place_();
            deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}
