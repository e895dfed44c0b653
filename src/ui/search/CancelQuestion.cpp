/*
 * The asking thread sleeps on a condition variable until the UI thread, reached by a queued
 * signal, stores an answer or abandons the run.
 */
#include "CancelQuestion.h"

CancelQuestion::CancelQuestion(QObject* context, Ask ask) : ask_(std::move(ask)) {
    connect(
        this, &CancelQuestion::asked, context, [this] { AskOnUiThread(); }, Qt::QueuedConnection);
}

bool CancelQuestion::operator()() {
    std::unique_lock lock(mutex_);
    if (abandoned_) return true;
    waiting_ = true;
    emit asked(QPrivateSignal());
    answered_.wait(lock, [this] { return !waiting_ || abandoned_; });
    waiting_ = false;
    // After Abandon(), stop_ may still hold an earlier question's No, so abandoned_ overrides it.
    return abandoned_ || stop_;
}

void CancelQuestion::AskOnUiThread() {
    {
        std::lock_guard lock(mutex_);
        // A queued question can arrive after Abandon() has already released its asker; the user is
        // then not asked.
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
