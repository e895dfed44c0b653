/*
 * Posts the question to the context's thread and blocks the caller until it is answered or
 * abandoned; one mutex guards the flags both threads use.
 */
#include "CancelQuestion.h"

#include <QMetaObject>
#include <QObject>

CancelQuestion::CancelQuestion(QObject* context, Ask ask) : context_(context), ask_(std::move(ask)) {}

bool CancelQuestion::operator()() {
    std::unique_lock lock(mutex_);
    if (abandoned_) return true;
    waiting_ = true;
    QMetaObject::invokeMethod(
        context_, [this] { AskOnUiThread(); }, Qt::QueuedConnection);
    // Waiting releases the mutex, so the UI thread can take it to answer.
    answered_.wait(lock, [this] { return !waiting_ || abandoned_; });
    waiting_ = false;
    // Abandoning outranks a No from the box.
    return abandoned_ || stop_;
}

void CancelQuestion::AskOnUiThread() {
    {
        std::lock_guard lock(mutex_);
        // The queued call may run after Abandon() has released the waiter; then no box opens.
        if (abandoned_ || !waiting_) return;
    }
    // The question box runs its own event loop: the lock must not be held meanwhile.
    const bool stop = ask_();
    std::lock_guard lock(mutex_);
    stop_ = stop;
    waiting_ = false;
    answered_.notify_all();
}

void CancelQuestion::Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    answered_.notify_all();
}
