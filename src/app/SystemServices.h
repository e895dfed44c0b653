#pragma once

#include <QString>

class QWidget;

// The sleep of Pause in milliseconds: rounded to the nearest millisecond, and 0 when
// it does not fit 32 bits or is negative.
int PauseMilliseconds(float seconds);

// Lets pending window events run, sleeps, and lets them run again; nothing is handled
// during the sleep itself.
void Pause(float seconds);

// Centres the window on its screen, keeping its size where it fits the screen.
void CenterForm(QWidget* window);
