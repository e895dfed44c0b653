#pragma once

class QWidget;

// Restores (mode 1) or saves (any other mode) a window's outer position and size
// under the settings key named after its caption. With nothing stored the window is
// centred at its present size; a window that is practically off the screen is left
// alone and not saved.
void FormPosition(QWidget* window, int mode);
