#include "QuickStart.h"

#include "FORM.h"
#include "ProgramImages.h"
#include "app/AreaFit.h"
#include "app/FocusScrollArea.h"
#include "app/FramePlacement.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/Twips.h"
#include "app/WindowLook.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A paragraph that wraps at its design width and grows downwards to hold its text.
void AddParagraph(QWidget* window, const QString& name, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(WindowFont(kArial, 11.25));
    PlaceInTwips(label, left, top, width, 0);
    label->resize(label->width(), label->heightForWidth(label->width()));
}

void AddSeparator(QWidget* window, const QString& name, int top) {
    auto* bar = new QLabel(window);
    bar->setObjectName(name);
    PaintBackground(bar, QColor(0xE0, 0xE0, 0xE0));
    PlaceInTwips(bar, 1080, top, 7335, 30);
}

// The window's inside at design, in pixels.
QSize DesignSize() {
    return {TwipsToPixels(9495), TwipsToPixels(6465)};
}

} // namespace

QuickStart::QuickStart(QWidget* parent)
    // No minimise or maximise button: a minimised modal window would leave the main
    // window blocked behind nothing. Window managers read a window that names none of
    // its buttons as one allowing all of them, so the close button (which is Close)
    // is named and stays.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      client_(new QWidget),
      // Made first, so the window opens on Close, read first from the left: on the check
      // box, a Space meant to dismiss the window would tick it instead.
      btnCloseWindow_(new QPushButton(QStringLiteral("&Close"), client_)),
      chkDoNotShowAgain_(new QCheckBox(
          QStringLiteral("Do not &show this \"Quick Start\" information automatically at startup.."), client_)) {
    setObjectName(QStringLiteral("QuickStart"));
    setWindowTitle(QStringLiteral("Quick Start"));
    // On a screen smaller than the window the paragraphs and buttons keep their places
    // and scroll.
    client_->setFixedSize(DesignSize());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new FocusScrollArea(client_, this));
    setFont(WindowFont(kSansSerif, 8.25));
    PaintBackground(this, Qt::white);

    auto* picture = new QLabel(client_);
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setPixmap(ProgramIcon().pixmap(TwipsToPixels(480), TwipsToPixels(480)));
    PlaceInTwips(picture, 120, 240, 480, 480);

    AddParagraph(client_, QStringLiteral("Label1_2"),
                 QStringLiteral("Trawlix is a very easy-to-use tool that will search multiple files/folders for "
                                "multiple search terms at once.  Just point to the folder you want to search and "
                                "give it a list of search terms to look for."),
                 1080, 600, 7380);
    AddParagraph(client_, QStringLiteral("Label1_3"),
                 QStringLiteral("For added convenience you can import the list of search terms you want to search "
                                "for from a text file, enabling you to easily reuse search term lists."),
                 1080, 1800, 7305);
    AddParagraph(client_, QStringLiteral("Label1_1"),
                 QStringLiteral("There are also options to show the line number or found text in the found results.  "
                                "If you are searching for just a few terms in a few files, the process will take just "
                                "seconds to complete, regardless of whether or not you used these additional "
                                "features.  However, use of the options to show the text and/or line number where the "
                                "search term was found can significantly slow the search process (since the program "
                                "then has to search the files line by line for each term)."),
                 1080, 2760, 7860);
    AddSeparator(client_, QStringLiteral("lblBottomSeparator_2"), 4680);
    AddSeparator(client_, QStringLiteral("lblBottomSeparator_1"), 4920);
    AddSeparator(client_, QStringLiteral("lblBottomSeparator_0"), 5160);

    btnCloseWindow_->setObjectName(QStringLiteral("btnCloseWindow"));
    PlaceInTwips(btnCloseWindow_, 1080, 5760, 1215, 375);
    connect(btnCloseWindow_, &QPushButton::clicked, this, &QuickStart::CloseWindowClicked);

    chkDoNotShowAgain_->setObjectName(QStringLiteral("chkDoNotShowAgain"));
    PlaceInTwips(chkDoNotShowAgain_, 2520, 5760, 5295, 375);
    chkDoNotShowAgain_->setChecked(!globals.gblShowQuickStart);

    // Near the upper left corner of the screen, whatever the owner window.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    place_ = origin + QPoint(TwipsToPixels(100), TwipsToPixels(100));
    FitToScreen();
    move(place_);
}

void QuickStart::FitToScreen() {
    const QSize frame = frameGeometry().size() - size();
    fittedFrame_ = frame;
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    setFixedSize(DesignSize().boundedTo(area.size() - frame));
    const QSize outer = size() + frame;
    place_ = FitIntoArea(QRect(place_, outer), outer, area).topLeft();
}

void QuickStart::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (slidIn_) return;
    slidIn_ = true;
    // Mapped out of sight first, so the window is never seen at its place before it
    // comes down to it.
    move(place_.x(), -height() - TwipsToPixels(600));
    QTimer::singleShot(0, this, &QuickStart::SlideIntoPlace);
}

void QuickStart::SlideIntoPlace() {
    // Until the window manager has put its frame around the window, a place is taken
    // for the inside, and the title bar would end up above the screen.
    FramePlacement::WaitForFrame(this, 500);
    FitToScreen();
    move(place_);
    if (!isVisible()) return;
    SlideFormIn(this, QStringLiteral("DOWN"));
    inPlace_ = true;
    FitToNewFrame();
}

void QuickStart::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // A busy window manager may frame the window after the wait for it gave up: the
    // size fitted without the frame would put the window's edge past the screen's.
    if (inPlace_) FitToNewFrame();
}

void QuickStart::FitToNewFrame() {
    if (frameGeometry().size() - size() == fittedFrame_) return;
    place_ = frameGeometry().topLeft();
    FitToScreen();
    move(place_);
}

void QuickStart::CloseWindowClicked() {
    SlideFormOut(this, QStringLiteral("LEFT"));
    done(QDialog::Accepted);
}

void QuickStart::reject() {
    CloseWindowClicked();
}

void QuickStart::done(int result) {
    Settings::SaveShowQuickStart(!chkDoNotShowAgain_->isChecked());
    QDialog::done(result);
}
