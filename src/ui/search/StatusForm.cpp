#include "StatusForm.h"

#include "BarTrack.h"

#include "app/AreaFit.h"
#include "app/FocusScrollArea.h"
#include "app/SystemServices.h"
#include "app/Twips.h"
#include "app/WindowLook.h"
#include "app/WindowRole.h"
#include "ui/auxiliary/FORM.h"
#include "ui/auxiliary/ProgramImages.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor kBackGrey(0xE0, 0xE0, 0xE0);
const QColor kTrackGrey(0xC0, 0xC0, 0xC0);
const QSize kOuterSize(TwipsToPixels(9000), TwipsToPixels(6700));

// The window's drawing, in twips: the frame and the button in the window, the
// rest inside the frame.
struct Place {
    int left;
    int top;
    int width;
    int height;
};
constexpr Place kFramePlace{240, 360, 8295, 4740};
constexpr Place kCancelPlace{3840, 5640, 1095, 375};
constexpr Place kPicturePlace{7320, 3840, 480, 480};
// The tracks of both bars; the filled part lies this far inside its track, its width
// set by the search.
constexpr Place kBarTrack{480, 1650, 7150, 360};
constexpr Place kLineBarTrack{480, 3120, 7150, 360};
constexpr int kFillInset = 30;
// Auto-sized labels keep this much room to the frame's edges.
constexpr int kFrameMargin = 120;

// A text of the frame: its place, its font and colour, and whether a longer text grows
// around the place's centre or from its left edge (the path keeps its width and
// shortens its text instead).
struct TextLabel {
    const char* name;
    Place place;
    double points;
    bool bold;
    Qt::GlobalColor colour;
    bool centred;
};
constexpr TextLabel kPathLabel{"lblPath", {120, 240, 7395, 210}, 8.25, false, Qt::darkBlue, false};
constexpr TextLabel kReadingEntryLabel{"ReadingEntry", {240, 600, 2265, 240}, 9.75, false, Qt::darkBlue, false};
constexpr TextLabel kFileLabel{"lblFile", {720, 960, 810, 225}, 9, false, Qt::darkBlue, false};
constexpr TextLabel kTotalCompleteLabel{"lblTotalComplete", {1800, 2040, 4485, 240}, 9.75, true, Qt::black, true};
constexpr TextLabel kFoundTextLabel{"lblFoundText", {3240, 2640, 1665, 240}, 9.75, true, Qt::black, true};
constexpr TextLabel kLineNbrTextLabel{"lblLineNbrText", {3360, 3480, 1215, 240}, 9.75, true, Qt::black, true};
constexpr TextLabel kTotalFoundLabel{"lblTotalFound", {3360, 4200, 1170, 225}, 9, false, Qt::darkBlue, false};

void PlaceAt(QWidget* control, const Place& place) {
    PlaceInTwips(control, place.left, place.top, place.width, place.height);
}

BarTrack* AddTrack(QWidget* frame, const char* name, const Place& track, const QString& accessibleName) {
    auto* bar = new BarTrack(frame);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAccessibleName(accessibleName);
    PaintBackground(bar, kTrackGrey);
    PlaceAt(bar, track);
    return bar;
}

QLabel* AddFill(QWidget* frame, const char* name, const QPixmap& picture) {
    auto* fill = new QLabel(frame);
    fill->setObjectName(QString::fromLatin1(name));
    fill->setPixmap(picture);
    fill->setScaledContents(true);
    return fill;
}

QLabel* AddPicture(QWidget* frame, const char* name, const QIcon& icon) {
    auto* picture = new QLabel(frame);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setPixmap(icon.pixmap(TwipsToPixels(kPicturePlace.width), TwipsToPixels(kPicturePlace.height)));
    PlaceAt(picture, kPicturePlace);
    return picture;
}

QLabel* AddLabel(QWidget* frame, const TextLabel& design) {
    auto* label = new QLabel(frame);
    label->setObjectName(QString::fromLatin1(design.name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(WindowFont(kArial, design.points, design.bold));
    SetColour(label, QPalette::WindowText, DesignInk(design.colour, kBackGrey));
    PlaceAt(label, design.place);
    return label;
}

// Shows `text` in a label that grows with it, from its left edge or around its centre,
// and never past the frame: a longer text is shortened in the middle and kept whole as
// the tool tip. False when the label already showed that text.
bool FitText(QLabel* label, const QString& text, const TextLabel& design) {
    const QString current = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    if (current == text) return false;
    const int frameWidth = label->parentWidget()->width();
    const int margin = TwipsToPixels(kFrameMargin);
    const int room = frameWidth - 2 * margin;
    const QFontMetrics metrics(label->font());
    const int wanted = metrics.horizontalAdvance(text) + 2;
    const int width = std::min(wanted, design.centred ? room : frameWidth - margin - TwipsToPixels(design.place.left));
    const QString shown = wanted > width ? metrics.elidedText(text, Qt::ElideMiddle, width) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    int left = TwipsToPixels(design.place.left);
    if (design.centred) {
        const int centre = TwipsToPixels(design.place.left + design.place.width / 2);
        left = std::clamp(centre - width / 2, margin, frameWidth - margin - width);
    }
    label->setGeometry(left, label->y(), width, std::max(label->height(), metrics.height()));
    // Painted with the rest of the window's state, never on its own before it.
    label->update();
    return true;
}

// The filled part of a bar, drawn inside its track: a full bar would otherwise cover
// the track's right border.
void PlaceFill(QLabel* fill, const Place& track, int widthTwips) {
    const int left = TwipsToPixels(track.left + kFillInset);
    const int inside = TwipsToPixels(track.left + track.width) - 1 - left;
    const int width = std::clamp(TwipsToPixels(widthTwips), 0, inside);
    fill->setGeometry(left, TwipsToPixels(track.top + kFillInset), width, TwipsToPixels(track.height - 2 * kFillInset));
}

} // namespace

StatusForm::StatusForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(QStringLiteral("Searching Files ..."));
    AnnounceAsWindow(this);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont(kSansSerif, 8.25, true));
    PaintBackground(this, kBackGrey);
    // The main window is hidden during a search: closing this one must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    // On a screen smaller than the window the controls keep their places and scroll.
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("StatusFormClient"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FocusScrollArea(client_, this));
    KeepOuterSize();

    Frame2_ = new QFrame(client_);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    PaintBackground(Frame2_, kBackGrey);
    PlaceAt(Frame2_, kFramePlace);
    // The frame holds placeholder texts hidden until the search needs them.
    AnnounceShownChildrenOnly(Frame2_);

    lblPath_ = AddLabel(Frame2_, kPathLabel);
    ReadingEntry_ = AddLabel(Frame2_, kReadingEntryLabel);
    lblFile_ = AddLabel(Frame2_, kFileLabel);
    lblUnfilledStatus_ = AddTrack(Frame2_, "lblUnfilledStatus", kBarTrack, QStringLiteral("Complete"));
    lblFilledStatus_ = AddFill(Frame2_, "lblFilledStatus", BarFillPicture());
    lblTotalComplete_ = AddLabel(Frame2_, kTotalCompleteLabel);
    lblFoundText_ = AddLabel(Frame2_, kFoundTextLabel);
    lblUnfilledLineNbr_ = AddTrack(Frame2_, "lblUnfilledLineNbr", kLineBarTrack, QStringLiteral("Line"));
    lblLineNbr_ = AddFill(Frame2_, "lblLineNbr", LineFillPicture());
    lblLineNbrText_ = AddLabel(Frame2_, kLineNbrTextLabel);
    imgFound_ = AddPicture(Frame2_, "imgFound", FoundIcon());
    imgSearching_ = AddPicture(Frame2_, "imgSearching", ProgramIcon());
    lblTotalFound_ = AddLabel(Frame2_, kTotalFoundLabel);

    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), client_);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setAutoDefault(true); // Enter presses it when it has the focus
    btnCancel_->setFont(WindowFont(kSansSerif, 8.25));
    PlaceAt(btnCancel_, kCancelPlace);
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        btnCancel_->hide();
        emit cancelClicked();
    });

    // The design texts, seen only until the search sets its own.
    SetPath(QStringLiteral("C:\\folder\\"));
    SetReadingEntry(QStringLiteral("Reading File: 757 of 1,349"));
    SetFileCaption(QStringLiteral("FileName"));
    SetTotalComplete(QStringLiteral("97% Complete"));
    SetFoundText(QStringLiteral("Found: ABCDEFG"));
    SetLineNbrText(QStringLiteral("Line 3 of 258"));
    SetTotalFound(QStringLiteral("Total Found: 0"));
    filledTwips_ = 1140;
    PlaceFill(lblFilledStatus_, kBarTrack, filledTwips_);
    lineNbrTwips_ = 420;
    PlaceFill(lblLineNbr_, kLineBarTrack, lineNbrTwips_);
    SetLineProgressVisible(false);
    SetFoundTextVisible(false);
    imgFound_->hide();
}

void StatusForm::Load() {
    PlaySoundFile(QStringLiteral("ClickBg.wav"));
    CenterForm(this);
    SetFilledWidth(0);
    show();
    activateWindow();
    repaint();
}

void StatusForm::Reload(bool changed) {
    if (!changed || !closedByUser_) return;
    closedByUser_ = false;
    Load();
}

void StatusForm::SetPath(const QString& folder) {
    if (folder == pathText_) return;
    pathText_ = folder;
    // A fixed-size label: a deep path keeps its beginning and its last folders.
    const QFontMetrics metrics(lblPath_->font());
    const QString shown = metrics.elidedText(folder, Qt::ElideMiddle, lblPath_->width());
    lblPath_->setText(shown);
    lblPath_->setToolTip(shown == folder ? QString() : folder);
    Reload(true);
}

void StatusForm::SetReadingEntry(const QString& text) {
    Reload(FitText(ReadingEntry_, text, kReadingEntryLabel));
}

void StatusForm::SetFileCaption(const QString& text) {
    Reload(FitText(lblFile_, text, kFileLabel));
}

void StatusForm::SetTotalComplete(const QString& text) {
    Reload(FitText(lblTotalComplete_, text, kTotalCompleteLabel));
}

void StatusForm::SetTotalFound(const QString& text) {
    Reload(FitText(lblTotalFound_, text, kTotalFoundLabel));
}

void StatusForm::SetFoundText(const QString& text) {
    Reload(FitText(lblFoundText_, text, kFoundTextLabel));
}

void StatusForm::SetLineNbrText(const QString& text) {
    Reload(FitText(lblLineNbrText_, text, kLineNbrTextLabel));
}

void StatusForm::SetFilledWidth(int twips) {
    if (twips == filledTwips_) return;
    filledTwips_ = twips;
    PlaceFill(lblFilledStatus_, kBarTrack, twips);
    lblUnfilledStatus_->ReportShare(twips, kBarTrack.width);
    Reload(true);
}

void StatusForm::SetLineNbrWidth(int twips) {
    if (twips == lineNbrTwips_) return;
    lineNbrTwips_ = twips;
    PlaceFill(lblLineNbr_, kLineBarTrack, twips);
    lblUnfilledLineNbr_->ReportShare(twips, kLineBarTrack.width);
    Reload(true);
}

void StatusForm::SetLineProgressVisible(bool visible) {
    const bool changed = lblUnfilledLineNbr_->isVisibleTo(this) != visible;
    lblUnfilledLineNbr_->setVisible(visible);
    lblLineNbr_->setVisible(visible);
    lblLineNbrText_->setVisible(visible);
    Reload(changed);
}

void StatusForm::SetFoundTextVisible(bool visible) {
    const bool changed = lblFoundText_->isVisibleTo(this) != visible;
    lblFoundText_->setVisible(visible);
    Reload(changed);
}

void StatusForm::ShowFoundPicture(bool found) {
    const bool changed = imgFound_->isVisibleTo(this) != found;
    imgFound_->setVisible(found);
    imgSearching_->setVisible(!found);
    Reload(changed);
}

void StatusForm::SetCaption(const QString& caption) {
    const bool changed = windowTitle() != caption;
    setWindowTitle(caption);
    Reload(changed);
}

void StatusForm::SetCancelVisible(bool visible) {
    btnCancel_->setVisible(visible);
}

void StatusForm::keyPressEvent(QKeyEvent* event) {
    // Esc is this window's Cancel key, but a hidden button cannot be clicked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (btnCancel_->isVisible()) btnCancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    KeepOuterSize();
}

void StatusForm::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    KeepOuterSize();
}

void StatusForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    KeepOuterSize();
}

void StatusForm::KeepOuterSize() {
    const QSize frame = frameGeometry().size() - size();
    client_->setFixedSize(kOuterSize - frame);
    const QRect area = screen() != nullptr ? screen()->availableGeometry() : QRect(QPoint(), kOuterSize);
    const QSize outer = kOuterSize.boundedTo(area.size());
    const QSize inner = outer - frame;
    if (minimumSize() == inner && maximumSize() == inner) return;
    // The window shrinks around its centre, so a centred window stays centred, and stays
    // inside the screen's free area.
    const QSize shrink = size() - inner;
    setFixedSize(inner);
    if (isVisible())
        move(FitIntoArea(QRect(pos() + QPoint(shrink.width() / 2, shrink.height() / 2), outer), outer, area).topLeft());
}

void StatusForm::closeEvent(QCloseEvent* event) {
    // Closing only takes the window off the screen; the search goes on and brings it
    // back when it has something new to show.
    closedByUser_ = true;
    event->accept();
}
