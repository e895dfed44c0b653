#include "SoundPlayer.h"

#include "WaveInfo.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// Room for loading the file and opening the device on top of the sound's own length.
constexpr std::chrono::milliseconds kStartMargin{750};

} // namespace

SoundPlayer& SoundPlayer::Instance() {
    static QPointer<SoundPlayer> player;
    if (!player) player = new SoundPlayer(QCoreApplication::instance());
    return *player;
}

SoundPlayer::SoundPlayer(QObject* parent)
    : QObject(parent),
      hasOutput_([] { return !QMediaDevices::audioOutputs().isEmpty(); }) {}

void SoundPlayer::SetOutputProbe(OutputProbe probe) {
    hasOutput_ = std::move(probe);
}

void SoundPlayer::Play(const QString& path, bool wait) {
    if (!hasOutput_()) return;
    const auto duration = WaveDuration(path);
    if (!duration) return;
    if (!effect_) effect_ = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(path);
    effect_->stop();
    if (effect_->source() != source) effect_->setSource(source);

    if (!wait) {
        effect_->play();
        return;
    }
    QEventLoop loop;
    // The sound ends its length after it started, whether or not the device says so
    // when it does; the margin below only guards a sound that never starts.
    connect(effect_, &QSoundEffect::playingChanged, &loop, [&loop, this, length = *duration] {
        if (effect_->isPlaying())
            QTimer::singleShot(length, &loop, &QEventLoop::quit);
        else
            loop.quit();
    });
    connect(effect_, &QSoundEffect::statusChanged, &loop, [&loop, this] {
        if (effect_->status() == QSoundEffect::Error) loop.quit();
    });
    QTimer::singleShot(*duration + kStartMargin, &loop, &QEventLoop::quit);
    effect_->play();
    if (effect_->status() != QSoundEffect::Error) loop.exec(QEventLoop::ExcludeUserInputEvents);
    effect_->stop();
}
