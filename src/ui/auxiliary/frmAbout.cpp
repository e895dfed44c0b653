/*
 * Builds a frameless, fixed-size box from labels and two buttons laid out in twips, and serves it
 * as about dialog or splash. The constructor makes the full box and centres it; EnterSplashMode,
 * called before showing, hides the buttons and lowers the height. Each show event writes the
 * current version from globals into its label. The Ok button and Esc both end in OkClicked, which
 * brings the main window back, slides the box away and then ends the dialog.
 */
#include "frmAbout.h"

#include "FORM.h"
#include "ProgramImages.h"
#include "app/Globals.h"
#include "app/Twips.h"
#include "app/WindowLook.h"
#include "update/CheckForUpdates.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor kDarkBlue(0x00, 0x00, 0x80);
const QColor kFaceGrey(0xC0, 0xC0, 0xC0);
const QStringList kTerminal{QStringLiteral("Terminal"), QStringLiteral("Liberation Mono"),
                            QStringLiteral("DejaVu Sans Mono")};

// In twips. It places the Ok button and also sets where EnterSplashMode cuts the box, so moving
// the button moves the cut with it.
constexpr int kOkTop = 3840;

// The label is a child of the box, which deletes it, so callers may ignore the returned pointer.
QLabel* AddLabel(QWidget* box, const QString& name, const QString& text, const QFont& font, Qt::Alignment align,
                 int left, int top, int width, int height) {
    auto* label = new QLabel(text, box);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(align);
    SetColour(label, QPalette::WindowText, DesignInk(kDarkBlue, kFaceGrey));
    PlaceInTwips(label, left, top, width, height);
    return label;
}

// A label that fits itself to its text around the centre of its design place.
void FitAroundCentre(QLabel* label) {
    // Taken before adjustSize changes the width: a label at x 100 and 89 wide has its centre at
    // 144, so a text 60 wide moves to x 114.
    const int centre = label->geometry().center().x();
    label->adjustSize();
    label->move(centre - label->width() / 2, label->y());
}

} // namespace

// An owner at (100, 50) of 800 by 600 and a size of 462 by 344 give (269, 178). Over a smaller
// owner the result lies left of or above the owner's corner.
QPoint CenteredOver(const QRect& owner, const QSize& size) {
    return {owner.x() + owner.width() / 2 - size.width() / 2, owner.y() + owner.height() / 2 - size.height() / 2};
}

frmAbout::frmAbout(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString());
    setFixedSize(TwipsToPixels(6930), TwipsToPixels(5160));
    PaintBackground(this, kFaceGrey);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgSearching"));
    icon->setPixmap(ProgramIcon().pixmap(TwipsToPixels(480), TwipsToPixels(480)));
    PlaceInTwips(icon, 120, 120, 480, 480);

    QLabel* title = AddLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Trawlix"),
                             WindowFont(kSansSerif, 18, true), Qt::AlignHCenter | Qt::AlignTop, 1470, 225, 4065, 435);
    QLabel* trademark = AddLabel(this, QStringLiteral("Label7"), QStringLiteral("TM"), WindowFont(kArial, 8.25),
                                 Qt::AlignLeft | Qt::AlignTop, 4680, 480, 225, 210);
    trademark->adjustSize();
    // The mark follows the title's last letter, however wide the font draws the name.
    const int titleRight = title->geometry().center().x() + title->fontMetrics().horizontalAdvance(title->text()) / 2;
    trademark->move(titleRight + TwipsToPixels(60), trademark->y());
    // This text lasts only until the first show event; the design place matters more, as its
    // centre is what the real version text is fitted around.
    lblVersion_ = AddLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Version 2.0"), WindowFont(kTerminal, 9),
                           Qt::AlignHCenter | Qt::AlignTop, 2760, 720, 1335, 180);
    FitAroundCentre(AddLabel(this, QStringLiteral("lblRights"),
                             QStringLiteral("Copyright \u00A9 2025 The Trawlix Developers"),
                             WindowFont(kSansSerif, 9.75), Qt::AlignHCenter | Qt::AlignTop, 1260, 1320, 4275, 240));
    FitAroundCentre(AddLabel(this, QStringLiteral("Label6"), QStringLiteral("ALL RIGHTS RESERVED"),
                             WindowFont(kSansSerif, 9.75), Qt::AlignHCenter | Qt::AlignTop, 2280, 1560, 2355, 240));
    QLabel* legal = AddLabel(this, QStringLiteral("Label5"),
                             QStringLiteral("This program is protected by copyright law and distributed under the "
                                            "GNU General Public License, version 3 or any later version. Copying or "
                                            "distributing it, or any part of it, outside the terms of that licence "
                                            "is not permitted."),
                             WindowFont(kArial, 8.25), Qt::AlignLeft | Qt::AlignTop, 960, 2760, 5055, 855);
    legal->setWordWrap(true);
    SetColour(legal, QPalette::WindowText, DesignInk(Qt::black, kFaceGrey));

    btnOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    btnOk_->setFont(WindowFont(kArial, 12, true));
    PlaceInTwips(btnOk_, 2880, kOkTop, 1095, 495);
    connect(btnOk_, &QPushButton::clicked, this, &frmAbout::OkClicked);

    btnCheckForUpdates_ = new QPushButton(QStringLiteral("Check for &Updates ..."), this);
    btnCheckForUpdates_->setObjectName(QStringLiteral("btnCheckForUpdates"));
    btnCheckForUpdates_->setFont(WindowFont(kSansSerif, 8.25, true));
    PlaceInTwips(btnCheckForUpdates_, 1680, 4680, 3495, 375);
    connect(btnCheckForUpdates_, &QPushButton::clicked, this, [] { CheckForUpdates(); });

    // Relies on the fixed size set above. Without a main window the box is not moved here.
    if (mainWindow_) move(CenteredOver(mainWindow_->frameGeometry(), size()));
}

void frmAbout::EnterSplashMode() {
    setWindowTitle(QString());
    // 4240 twips remain of 5160. That is above the update button at 4680 and cuts through Ok,
    // which spans 3840 to 4335, so both are hidden. The top edge stays where the constructor put
    // it.
    setFixedHeight(TwipsToPixels(kOkTop + 400));
    btnOk_->setVisible(false);
    btnCheckForUpdates_->setVisible(false);
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    lblVersion_->setText(QStringLiteral("Version ") + globals.gblVersion);
    // Must follow setText, because the fit measures the text the label holds at that moment.
    FitAroundCentre(lblVersion_);
    btnOk_->update();
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Caught before QDialog, whose own handling of Esc would reject the dialog without the slide
    // or showing the main window.
    if (event->key() == Qt::Key_Escape) {
        OkClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The dialog frame the window manager would draw for a captionless box.
    painter.setPen(Qt::white);
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    // Drawn after the white lines, so the top right and bottom left corners, which both colours
    // cover, end up dark.
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

void frmAbout::OkClicked() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pointer is null when there was no main window or it has been destroyed. Showing it
    // before the slide means it is already there as the box moves off.
    if (mainWindow_) mainWindow_->show();
    SlideFormOut(this, QStringLiteral("UP"));
    // Comes after the slide because it hides the box.
    done(QDialog::Accepted);
    // Override cursors stack, so each set needs this matching restore or the wait cursor would
    // stay on.
    QApplication::restoreOverrideCursor();
}
