#pragma once

class QAction;
class QMenu;
class QWidget;

namespace viewer {

class frmDisplay;

// Whether the main window stays on screen beside a viewer opened over it.
enum class MainWindowBeside { Hidden, Shown };

// The "View Last Search Results" command: tells the user when the last search left
// an empty results file, hides `mainWindow` (unless it stays beside) and shows a new
// results viewer, which shows `mainWindow` again when it closes. Returns the viewer,
// which deletes itself when closed.
frmDisplay* ShowLastSearchResults(QWidget* mainWindow, MainWindowBeside beside = MainWindowBeside::Hidden);

// Puts the "&View Last Search Results" entry (Ctrl+R) into the main window's File
// menu, in front of `before`.
QAction* AddViewLastSearchResults(QMenu* fileMenu, QAction* before, QWidget* mainWindow);

} // namespace viewer
