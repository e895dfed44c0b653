#pragma once

class QAction;
class SearchRun;
class frmMain;

// Gives the main window its search: the Search button, and the File menu's "&Search"
// entry (Ctrl+S, just above the separator), which clicks that button. The returned run
// belongs to the window and lives as long as it does.
SearchRun* AddSearchCommand(frmMain* window);
