#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Remembers the width of the frame the window manager draws around a window while the
// window is shown normally. A maximised window often gets a thinner frame (no side
// borders), so the normal window's outer rectangle cannot be worked out from the
// frame it has then; a window saved that way would shrink and creep at every
// maximise-and-close.
// It also remembers where the window was while normal: a minimised window's own
// geometry goes on following the window-system events that reach it after the
// minimise, and on a busy machine they took it elsewhere before a close saved it.
class NormalFrame : public QObject {
    Q_OBJECT

public:
    // Starts watching `window` (once; later calls do nothing).
    static void Watch(QWidget* window);

    // The outer rectangle `window` has when shown normally: its frame now when it is
    // normal, else the normal geometry (for a minimised window, the place it last had
    // when normal) with the frame it last had when normal (or the frame it has now,
    // when it was never seen normal with a frame).
    static QRect OuterRect(const QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NormalFrame(QWidget* window);
    void Remember();

    QWidget* window_;
    QMargins margins_;
    bool known_ = false;
    QRect normal_; // the window's own geometry when it was last normal
};
