#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` on the first modal window of type T that is on show and for which
// `ready` holds, then stops looking. Arm it before the call that shows the window.
template <typename T>
class ModalAction {
public:
    ModalAction(
        std::function<void(T*)> action, std::function<bool(T*)> ready = [](T*) { return true; }) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, action = std::move(action), ready = std::move(ready)] {
            T* window = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!window || !window->isVisible() || !ready(window)) return;
            timer_.stop();
            seen_ = true;
            action(window);
        });
        timer_.start();
    }

    bool seen() const { return seen_; }

private:
    QTimer timer_;
    bool seen_ = false;
};
