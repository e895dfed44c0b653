#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, loaded from the "images" folder of the shared data folder. A
// missing picture gives an empty icon or pixmap, which the windows simply show blank.

// The program icon in all its sizes: window icon, about box, and the progress
// window's "searching" picture.
QIcon ProgramIcon();

// The progress window's "found" picture (32 and 48 pixels).
QIcon FoundIcon();

// The filled part of the progress bar, to be stretched over the filled width.
QPixmap BarFillPicture();

// The filled part of the line bar, to be stretched the same way.
QPixmap LineFillPicture();
