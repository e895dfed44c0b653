#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

// The about box: product name, version and notices, with "&Ok" and "Check for
// &Updates ...". Start-up shows the same box, cut down, as its splash.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Builds the box centred over `mainWindow`, which it shows again when it closes.
    explicit frmAbout(QWidget* mainWindow);

    // Turns the box into the start-up splash: no caption, no buttons, and the lower
    // part with the update button cut off just below where "&Ok" would be.
    void EnterSplashMode();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OkClicked();

    QPointer<QWidget> mainWindow_;
    QLabel* lblVersion_;
    QPushButton* btnOk_;
    QPushButton* btnCheckForUpdates_;
};

// Where a window of `size` stands when centred over `owner` (both outer rectangles,
// in pixels). It may lie partly off the screen, as the owner may.
QPoint CenteredOver(const QRect& owner, const QSize& size);
