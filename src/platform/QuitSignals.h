#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// SIGTERM, SIGHUP and SIGINT, what kill, a service manager, Ctrl+C or the end of a
// terminal or desktop session send, turned into a Qt signal on the thread that made
// this object: the handler only writes to a pipe, and the program answers in its event
// loop as it would to a user. Only the first is passed on; later ones are dropped, so
// the save the first started always ends whole. One at a time per process; its going
// gives the signals back their default action.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void received();

private:
    void Drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
