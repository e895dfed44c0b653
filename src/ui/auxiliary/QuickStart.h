#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

// The "Quick Start" window: three short paragraphs for new users, shown modally at
// start-up while the setting "Show Quick Start" is on and from the Help menu. Its
// check box turns the start-up showing off (or on again); every way of closing the
// window stores that choice at once.
class QuickStart : public QDialog {
    Q_OBJECT
public:
    explicit QuickStart(QWidget* parent = nullptr);

    // Stores the check box's choice in globals.gblShowQuickStart and in the settings file,
    // then closes the window.
    void done(int result) override;

    // Esc and the window manager's close go the way of the Close button, effect and
    // sound included.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CloseWindowClicked();
    void SlideIntoPlace();
    // Bounds the window's size and place by the screen's free area, frame included.
    void FitToScreen();
    // Fits again when the frame is not the one the window was fitted for.
    void FitToNewFrame();

    QWidget* client_; // what the window shows, in a scroll area
    // In the order of the focus chain: made before the check box.
    QPushButton* btnCloseWindow_;
    QCheckBox* chkDoNotShowAgain_;
    QPoint place_;
    QSize fittedFrame_; // the frame's share of the outer size when last fitted
    bool slidIn_ = false;
    bool inPlace_ = false; // the slide has ended
};
