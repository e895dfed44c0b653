#include "StatusForm.h"

#include "app/SystemServices.h"
#include "app/Twips.h"
#include "app/WindowLook.h"
#include "ui/auxiliary/FORM.h"
#include "ui/auxiliary/ProgramImages.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

const QStringList kArial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
const QStringList kSansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                             QStringLiteral("DejaVu Sans")};
const QColor kBackGrey(0xE0, 0xE0, 0xE0);
const QColor kTrackGrey(0xC0, 0xC0, 0xC0);
const QColor kDarkBlue(0x00, 0x00, 0x80);
const QSize kOuterSize(TwipsToPixels(9000), TwipsToPixels(6700));

// Both bars: the track, and where the filled part starts inside it.
constexpr int kTrackLeft = 480;
constexpr int kTrackWidth = 7150;
constexpr int kFillLeft = 510;
constexpr int kBarTop = 1650;
constexpr int kLineBarTop = 3120;
// Auto-sized labels keep this much room to the frame's edges.
constexpr int kFrameMargin = 120;

QLabel* AddTrack(QWidget* frame, const char* name, int top)
{
    auto* track = new QLabel(frame);
    track->setObjectName(QString::fromLatin1(name));
    track->setFrameShape(QFrame::Box);
    track->setLineWidth(1);
    PaintBackground(track, kTrackGrey);
    PlaceInTwips(track, kTrackLeft, top, kTrackWidth, 360);
    return track;
}

QLabel* AddFill(QWidget* frame, const char* name, const QPixmap& picture, int top)
{
    auto* fill = new QLabel(frame);
    fill->setObjectName(QString::fromLatin1(name));
    fill->setPixmap(picture);
    fill->setScaledContents(true);
    PlaceInTwips(fill, kFillLeft, top, 0, 300);
    return fill;
}

QLabel* AddPicture(QWidget* frame, const char* name, const QIcon& icon)
{
    auto* picture = new QLabel(frame);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setPixmap(icon.pixmap(TwipsToPixels(480), TwipsToPixels(480)));
    PlaceInTwips(picture, 7320, 3840, 480, 480);
    return picture;
}

} // namespace

StatusForm::StatusForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("StatusForm"));
    setWindowTitle(QStringLiteral("Searching Files ..."));
    setWindowIcon(ProgramIcon());
    setFont(WindowFont(kSansSerif, 8.25, true));
    PaintBackground(this, kBackGrey);
    setFixedSize(kOuterSize);
    // The main window is hidden during a search: closing this one must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    Frame2_ = new QFrame(this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    Frame2_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    PaintBackground(Frame2_, kBackGrey);
    PlaceInTwips(Frame2_, 240, 360, 8295, 4740);

    lblPath_ = AddLabel(Frame2_, "lblPath", QStringLiteral("C:\\folder\\"), 8.25, false, kDarkBlue);
    PlaceInTwips(lblPath_, 120, 240, 7395, 210);
    ReadingEntry_ = AddLabel(Frame2_, "ReadingEntry", QString(), 9.75, false, kDarkBlue);
    PlaceInTwips(ReadingEntry_, 240, 600, 2265, 240);
    lblFile_ = AddLabel(Frame2_, "lblFile", QString(), 9, false, kDarkBlue);
    PlaceInTwips(lblFile_, 720, 960, 810, 225);

    lblUnfilledStatus_ = AddTrack(Frame2_, "lblUnfilledStatus", kBarTop);
    lblFilledStatus_ = AddFill(Frame2_, "lblFilledStatus", BarFillPicture(), kBarTop + 30);

    lblTotalComplete_ = AddLabel(Frame2_, "lblTotalComplete", QString(), 9.75, true, Qt::black);
    PlaceInTwips(lblTotalComplete_, 1800, 2040, 4485, 240);
    lblFoundText_ = AddLabel(Frame2_, "lblFoundText", QString(), 9.75, true, Qt::black);
    PlaceInTwips(lblFoundText_, 3240, 2640, 1665, 240);

    lblUnfilledLineNbr_ = AddTrack(Frame2_, "lblUnfilledLineNbr", kLineBarTop);
    lblLineNbr_ = AddFill(Frame2_, "lblLineNbr", LineFillPicture(), kLineBarTop + 30);
    lblLineNbrText_ = AddLabel(Frame2_, "lblLineNbrText", QString(), 9.75, true, Qt::black);
    PlaceInTwips(lblLineNbrText_, 3360, 3480, 1215, 240);

    imgFound_ = AddPicture(Frame2_, "imgFound", FoundIcon());
    imgSearching_ = AddPicture(Frame2_, "imgSearching", ProgramIcon());
    lblTotalFound_ = AddLabel(Frame2_, "lblTotalFound", QString(), 9, false, kDarkBlue);
    PlaceInTwips(lblTotalFound_, 3360, 4200, 1170, 225);

    btnCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->setFont(WindowFont(kSansSerif, 8.25));
    PlaceInTwips(btnCancel_, 3840, 5640, 1095, 375);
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
    PlaceFill(lblFilledStatus_, kBarTop + 30, filledTwips_);
    lineNbrTwips_ = 420;
    PlaceFill(lblLineNbr_, kLineBarTop + 30, lineNbrTwips_);
    SetLineProgressVisible(false);
    SetFoundTextVisible(false);
    imgFound_->hide();
}

void StatusForm::Load()
{
    PlaySoundFile(QStringLiteral("ClickBg.wav"));
    CenterForm(this);
    SetFilledWidth(0);
    show();
    activateWindow();
    repaint();
}

QLabel* StatusForm::AddLabel(QWidget* parent, const char* name, const QString& text, double points, bool bold,
                             const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(WindowFont(kArial, points, bold));
    SetColour(label, QPalette::WindowText, colour);
    return label;
}

void StatusForm::FitLabel(QLabel* label, const QString& text, int designLeft, int designWidth, bool centred)
{
    // A shortened text keeps the whole one as its tool tip.
    const QString current = label->toolTip().isEmpty() ? label->text() : label->toolTip();
    if (current == text)
        return;
    const int margin = TwipsToPixels(kFrameMargin);
    const int room = Frame2_->width() - 2 * margin;
    const QFontMetrics metrics(label->font());
    const int wanted = metrics.horizontalAdvance(text) + 2;
    const int width = std::min(wanted, centred ? room : Frame2_->width() - margin - TwipsToPixels(designLeft));
    const QString shown = wanted > width ? metrics.elidedText(text, Qt::ElideMiddle, width) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    int left = TwipsToPixels(designLeft);
    if (centred) {
        const int centre = TwipsToPixels(designLeft + designWidth / 2);
        left = std::clamp(centre - width / 2, margin, Frame2_->width() - margin - width);
    }
    label->setGeometry(left, label->y(), width, std::max(label->height(), metrics.height()));
    label->repaint();
    Reload(true);
}

void StatusForm::PlaceFill(QLabel* fill, int top, int widthTwips)
{
    // Drawn inside its track: a full bar would otherwise cover the track's right border.
    const int inside = TwipsToPixels(kTrackLeft + kTrackWidth) - 1 - TwipsToPixels(kFillLeft);
    const int width = std::clamp(TwipsToPixels(widthTwips), 0, inside);
    fill->setGeometry(TwipsToPixels(kFillLeft), TwipsToPixels(top), width, TwipsToPixels(300));
}

void StatusForm::Reload(bool changed)
{
    if (!changed || !closedByUser_)
        return;
    closedByUser_ = false;
    Load();
}

void StatusForm::SetPath(const QString& folder)
{
    if (folder == pathText_)
        return;
    pathText_ = folder;
    // A fixed-size label: a deep path keeps its beginning and its last folders.
    const QFontMetrics metrics(lblPath_->font());
    const QString shown = metrics.elidedText(folder, Qt::ElideMiddle, lblPath_->width());
    lblPath_->setText(shown);
    lblPath_->setToolTip(shown == folder ? QString() : folder);
    Reload(true);
}

void StatusForm::SetReadingEntry(const QString& text)
{
    FitLabel(ReadingEntry_, text, 240, 2265, false);
}

void StatusForm::SetFileCaption(const QString& text)
{
    FitLabel(lblFile_, text, 720, 810, false);
}

void StatusForm::SetTotalComplete(const QString& text)
{
    FitLabel(lblTotalComplete_, text, 1800, 4485, true);
}

void StatusForm::SetTotalFound(const QString& text)
{
    FitLabel(lblTotalFound_, text, 3360, 1170, false);
}

void StatusForm::SetFoundText(const QString& text)
{
    FitLabel(lblFoundText_, text, 3240, 1665, true);
}

void StatusForm::SetLineNbrText(const QString& text)
{
    FitLabel(lblLineNbrText_, text, 3360, 1215, true);
}

void StatusForm::SetFilledWidth(int twips)
{
    if (twips == filledTwips_)
        return;
    filledTwips_ = twips;
    PlaceFill(lblFilledStatus_, kBarTop + 30, twips);
    Reload(true);
}

void StatusForm::SetLineNbrWidth(int twips)
{
    if (twips == lineNbrTwips_)
        return;
    lineNbrTwips_ = twips;
    PlaceFill(lblLineNbr_, kLineBarTop + 30, twips);
    Reload(true);
}

void StatusForm::SetLineProgressVisible(bool visible)
{
    const bool changed = lblUnfilledLineNbr_->isVisibleTo(this) != visible;
    lblUnfilledLineNbr_->setVisible(visible);
    lblLineNbr_->setVisible(visible);
    lblLineNbrText_->setVisible(visible);
    Reload(changed);
}

void StatusForm::SetFoundTextVisible(bool visible)
{
    const bool changed = lblFoundText_->isVisibleTo(this) != visible;
    lblFoundText_->setVisible(visible);
    Reload(changed);
}

void StatusForm::ShowFoundPicture(bool found)
{
    const bool changed = imgFound_->isVisibleTo(this) != found;
    imgFound_->setVisible(found);
    imgSearching_->setVisible(!found);
    Reload(changed);
}

void StatusForm::SetCaption(const QString& caption)
{
    const bool changed = windowTitle() != caption;
    setWindowTitle(caption);
    Reload(changed);
}

void StatusForm::SetCancelVisible(bool visible)
{
    btnCancel_->setVisible(visible);
}

void StatusForm::keyPressEvent(QKeyEvent* event)
{
    // Esc is this window's Cancel key, but a hidden button cannot be clicked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (btnCancel_->isVisible())
            btnCancel_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatusForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    KeepOuterSize();
}

void StatusForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    KeepOuterSize();
}

void StatusForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KeepOuterSize();
}

void StatusForm::KeepOuterSize()
{
    const QSize inner = kOuterSize - (frameGeometry().size() - size());
    if (minimumSize() == inner && maximumSize() == inner)
        return;
    // The window shrinks around its centre, so a centred window stays centred.
    const QSize shrink = size() - inner;
    setFixedSize(inner);
    if (isVisible())
        move(pos() + QPoint(shrink.width() / 2, shrink.height() / 2));
}

void StatusForm::closeEvent(QCloseEvent* event)
{
    // Closing only takes the window off the screen; the search goes on and brings it
    // back when it has something new to show.
    closedByUser_ = true;
    event->accept();
}
