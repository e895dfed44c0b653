#pragma once

#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;

// Places a top-level window by its outer (frame) rectangle. The frame's size is only
// known once the window manager has decorated the shown window, so a placement made
// before that is made again as soon as the frame is known, and again while the frame
// settles in its first second; otherwise a window would creep by its frame size at
// every start. The latest placement of a window wins.
class FramePlacement : public QObject {
    Q_OBJECT

public:
    // Runs `place` now and, while `window` has not been shown yet, once more when its
    // frame becomes known.
    static void Apply(QWidget* window, std::function<void()> place);

    // For a shown window: lets window-system events run (no user input) until the
    // window manager has decorated `window`, for `limitMs` at most (without a window
    // manager the frame never comes).
    static void WaitForFrame(QWidget* window, int limitMs);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePlacement(QWidget* window, std::function<void()> place);
    void PlaceForFrame();

    QWidget* window_;
    std::function<void()> place_;
    QMargins placedFor_; // the frame the last placement was made for
    bool placed_ = false;
    bool placing_ = false;
};
