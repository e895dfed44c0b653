#pragma once

#include <functional>

class QWidget;

// The end of start-up, once the main window is on screen: the about box as a splash
// in front of it for three seconds, then the main window to the front and, while the
// setting asks for it, the Quick Start window, modally.
void ShowStartupScreens(QWidget* mainWindow);

// The same with the wait behind the splash given: tests pass one that does not sleep.
using SplashPause = std::function<void(float seconds)>;
void ShowStartupScreens(QWidget* mainWindow, const SplashPause& pause);
