#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSoundEffect;

// Plays the program's short wave sounds through one long-lived sound effect, so a
// sound that was played once starts again without reloading. Owned by the
// application object and gone with it.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    // Tells whether the system has any audio output; tests replace it.
    using OutputProbe = std::function<bool()>;

    // The player of this process, created on first use as a child of the application.
    static SoundPlayer& Instance();

    // Plays the wave file at `path`. With `wait` the call returns when the sound has
    // ended (its length after it started, or earlier when the device says so), when
    // playing fails, or at the latest after the sound's length plus a margin, since a
    // sound that never starts must not hold the program.
    // Meanwhile only non-input events run: repaints go on, clicks wait in the queue.
    // Without an audio output, or for a file that is not a wave file, it returns at once.
    void Play(const QString& path, bool wait);

    // Replaces the check for an audio output (the system's device list by default).
    void SetOutputProbe(OutputProbe probe);

private:
    explicit SoundPlayer(QObject* parent);

    OutputProbe hasOutput_;
    QSoundEffect* effect_ = nullptr;
};
