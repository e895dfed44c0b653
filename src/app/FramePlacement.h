#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

// Places a top-level window by its outer (frame) rectangle, fitted into the free area of
// its screen. The position goes to the window manager before the window is shown, as
// the place of the frame, so the manager puts the window there itself. The frame's
// size is only known once the manager has decorated the window: whenever it becomes
// known or changes, the placement is made again for it. The placement stands down as
// soon as anything else moves, resizes, maximises or minimises the window, so it
// never takes back what the user or the program did. The latest placement of a
// window wins.
class FramePlacement : public QObject {
    Q_OBJECT

public:
    // The outer rectangle wanted for a window whose outer size is `outer` now.
    using Wanted = std::function<QRect(const QSize& outer)>;

    // Places `window` now and again for every frame the window manager gives it.
    static void Apply(QWidget* window, Wanted wanted);

    // For a shown window: lets window-system events run (no user input) until the
    // window manager has decorated `window`, for `limitMs` at most (without a window
    // manager the frame never comes).
    static void WaitForFrame(QWidget* window, int limitMs);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePlacement(QWidget* window, Wanted wanted);
    void Place();
    void FrameEvent();
    bool StillWherePlaced() const;
    void StandDown();

    QWidget* window_;
    Wanted wanted_;
    QRect placed_;       // the outer rectangle last asked for
    QMargins placedFor_; // the frame it was asked for
    bool placing_ = false;
    bool placePending_ = false;
};
