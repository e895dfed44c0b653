#include "HelpWindow.h"

#include "HelpContexts.h"
#include "ProgramImages.h"

#include "app/WindowRole.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const QString kHelpTitle = QStringLiteral("Trawlix Help");

// The window's title for a page: the help's own name, followed by the page's title
// when the page has one of its own.
QString HelpTitle(const QString& pageTitle) {
    if (pageTitle.trimmed().isEmpty() || pageTitle == kHelpTitle) return kHelpTitle;
    return kHelpTitle + QStringLiteral(" - ") + pageTitle;
}

} // namespace

HelpWindow* HelpWindow::ShowContext(QWidget* owner, const QString& helpFile, int context) {
    static QPointer<HelpWindow> window;
    if (!QFileInfo(helpFile).isFile()) return nullptr;
    const QUrl home = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    if (window && window->home_ != home) delete window;
    if (!window) window = new HelpWindow(owner, home);
    window->ShowTopic(ContextTopicPath(helpFile, context));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow::HelpWindow(QWidget* owner, const QUrl& home)
    : QWidget(owner, Qt::Window),
      browser_(new QTextBrowser(this)),
      home_(home) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kHelpTitle);
    AnnounceAsWindow(this);
    browser_->setAccessibleName(kHelpTitle);
    new QShortcut(Qt::Key_Escape, this, this, &QWidget::close);
    setWindowIcon(ProgramIcon());
    FitToScreen();

    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    // Enter presses the button that has the focus.
    for (QPushButton* button : {back, forward, contents}) button->setAutoDefault(true);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(home_); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(HelpTitle(browser_->documentTitle())); });

    // The pages fix their own colours, so the pane fixes its ground and plain text with
    // them rather than take a dark theme's.
    QPalette page = browser_->palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, QColor(0x1a, 0x1a, 0x1a));
    page.setColor(QPalette::Link, QColor(0x0b, 0x4f, 0xa8));
    page.setColor(QPalette::LinkVisited, QColor(0x5b, 0x2a, 0x86));
    browser_->setPalette(page);

    // Links to web pages go to the user's browser; the help pages stay inside.
    browser_->setOpenExternalLinks(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

void HelpWindow::FitToScreen() {
    // At a large scale the usual size is taller than the screen; the window then takes
    // most of the room there is, with space left for its frame.
    const QSize usual(720, 560);
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        resize(usual);
        return;
    }
    const QRect room = screen->availableGeometry();
    resize(usual.boundedTo(room.size() * 0.9));
    move(room.center() - rect().center());
}

void HelpWindow::ShowTopic(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
}

QUrl HelpWindow::CurrentTopic() const {
    return browser_->source();
}
