#pragma once

class QWidget;

// The end of start-up, once the main window is on screen: the about box as a splash
// in front of it for three seconds, then the main window to the front and, while the
// setting asks for it, the Quick Start window, modally.
void ShowStartupScreens(QWidget* mainWindow);
