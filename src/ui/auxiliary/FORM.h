#pragma once

#include "SlidePlan.h"

#include <QString>

class QWidget;

// The window effects and their sounds: a window slides in from a screen edge when it
// opens and slides off towards an edge when it closes, with a short sound each time.

// Flag for PlaySoundFile: start the sound and return without waiting for its end.
constexpr int kSoundAsync = 0x0001;

// Plays `soundFile`, a file name in the program folder, and returns when it has ended
// (unless `flags` holds kSoundAsync). A missing file, a file that is not a wave file or
// a system without audio output means silence and an immediate return.
void PlaySoundFile(const QString& soundFile, int flags = 0);

// "UP", "DOWN", "LEFT" or "RIGHT" in any letter case; anything else is None.
SlideDirection ParseSlideDirection(const QString& direction);

// The open effect: the window comes in from beyond the edge opposite to `direction`
// to the place it has now, then "ClickBg.wav" sounds. It ends exactly at that place.
void SlideFormIn(QWidget* window, const QString& direction);

// The close effect: "message2.wav" sounds, the window slides off towards `direction`
// and is hidden, then put back at its old place so that showing it again finds it
// there. The window stays alive; the caller closes it.
void SlideFormOut(QWidget* window, const QString& direction);
