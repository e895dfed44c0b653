#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The program's help viewer: the help pages in a browser pane with Back, Forward and
// Contents buttons. One window serves the whole process and is reused by every call.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the help window over `owner` at the page for `context` of `helpFile` (see
    // HelpContexts.h) and returns it; nullptr, without any message, when the help file
    // does not exist.
    static HelpWindow* ShowContext(QWidget* owner, const QString& helpFile, int context);

    // The page on show, for callers that need to know where the reader is.
    QUrl CurrentTopic() const;

private:
    HelpWindow(QWidget* owner, const QUrl& home);
    void ShowTopic(const QString& path);
    void FitToScreen();

    QTextBrowser* browser_;
    QUrl home_;
};
