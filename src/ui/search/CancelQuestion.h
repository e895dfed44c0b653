#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

// Carries the search's "stop now?" question from the searching thread to the UI
// thread and the answer back. The searching thread waits for the answer; once the run
// is abandoned every question is answered "stop" at once, so the searching thread
// never waits for a UI thread that is itself waiting for the search to end.
// The question crosses by a queued signal: what goes with it is made on the UI thread
// (a call posted with its own data from the searching thread would hand that data over
// in Qt's own queue, unseen by ThreadSanitizer).
class CancelQuestion : public QObject {
    Q_OBJECT

public:
    // Asks the user on the UI thread; true means stop the search.
    using Ask = std::function<bool()>;

    // Made on the UI thread. `context` is the UI-thread object the question is asked
    // through; `ask` runs there. The context calls Abandon() and waits for the
    // searching thread before it goes.
    CancelQuestion(QObject* context, Ask ask);

    // On the searching thread: true when the search must stop.
    bool operator()();

    // On the UI thread: answer every question, present and future, with "stop".
    void Abandon();

signals:
    void asked(QPrivateSignal);

private:
    void AskOnUiThread();

    Ask ask_;
    std::mutex mutex_;
    std::condition_variable answered_;
    bool waiting_ = false;
    bool stop_ = false;
    bool abandoned_ = false;
};
