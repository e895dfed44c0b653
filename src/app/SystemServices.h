#pragma once

#include <QString>

class QWidget;

// Starts the program named by the first word of `commandLine` with the remaining
// words as its arguments (quotes group words; no shell is involved) and returns when
// it has ended. A program that cannot be found returns at once, silently; any other
// failure asks Abort, Retry or Ignore.
void RunAndWait(const QString& commandLine);

// The name of a system version from its family identifier and version numbers,
// following the old Windows naming table; "Failed" for an unknown family.
QString GetWindowsVersionName(int platformId, int major, int minor);

// The running system's version name; callers only compare it with
// "Windows Vista or Greater", which is what a current system gives.
QString GetWindowsVersionName();

// The sleep of Pause in milliseconds: rounded to the nearest millisecond, and 0 when
// it does not fit 32 bits or is negative.
int PauseMilliseconds(float seconds);

// Lets pending window events run, sleeps, and lets them run again; nothing is handled
// during the sleep itself.
void Pause(float seconds);

// Centres the window on its screen, keeping its size.
void CenterForm(QWidget* window);
