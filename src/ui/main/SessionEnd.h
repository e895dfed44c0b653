#pragma once

#include <QObject>

class frmMain;

namespace platform {
class QuitSignals;
}

// Ends the program the way File > Exit does when the system ends it: SIGTERM, SIGHUP
// or SIGINT close the main window, which saves everything and ends the program; the
// desktop session's request to save its programs' data saves the same things and
// leaves the ending to the session. Lives as long as the main window.
class SessionEnd : public QObject {
    Q_OBJECT

public:
    explicit SessionEnd(frmMain* window);
    ~SessionEnd() override;

private:
    platform::QuitSignals* quitSignals_ = nullptr;
};
