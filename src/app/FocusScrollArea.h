#pragma once

#include <QScrollArea>

// Holds a window's controls where the window may be smaller than they need (a small
// screen at a large scale): the controls keep their least size and scroll, and a
// control that takes the focus is brought into view however it got it (Tab, a label's
// Alt letter, a click), so the keyboard reaches every one of them and the user sees
// where it is. At or above that size nothing scrolls. Takes `content` over.
class FocusScrollArea : public QScrollArea {
    Q_OBJECT

public:
    FocusScrollArea(QWidget* content, QWidget* parent);
    // Stops following the focus before the controls go: each one that loses the focus
    // as it is destroyed would otherwise call back into an area already half gone.
    ~FocusScrollArea() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FocusChanged(QWidget* now);

    QMetaObject::Connection following_;
};
