#pragma once

#include <QByteArray>
#include <QImage>

// The program's pictures, drawn with plain vector shapes on a 256-unit canvas so
// that each size is rendered sharp instead of scaled from one bitmap.
namespace assetgen {

// The program icon (also the "searching" picture): a page of text under a magnifier.
QImage MakeProgramIcon(int size);

// The program icon as a scalable SVG document, drawn with the same shapes.
QByteArray MakeProgramIconSvg();

// The "found" picture: the same page and magnifier, a highlighted hit in the lens
// and a green tick.
QImage MakeFoundIcon(int size);

// The filled part of a progress bar (blue) or of the line bar (teal); a vertical
// gradient, so stretching it sideways keeps its look.
QImage MakeBarFill(int width, int height, bool lineBar);

} // namespace assetgen
