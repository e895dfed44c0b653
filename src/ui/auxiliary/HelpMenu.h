#pragma once

class QMenu;
class QWidget;

// Fills the main window's Help menu: "&Contents" (F1), "Show &Quick Start
// Information", "Check For &Updates" and "&About". `mainWindow` owns the help window
// and the modal windows the entries open.
void FillHelpMenu(QMenu* menu, QWidget* mainWindow);

// Opens the help at the topic for context number 1, as F1 does; a missing help file
// shows nothing.
void ShowHelpContents(QWidget* mainWindow);
