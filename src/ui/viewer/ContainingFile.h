#pragma once

#include <QByteArray>

namespace viewer {

// The file a path line leads to: the path itself when something is there, else its
// longest leading part that is a file. A search inside documents writes the path
// line of a text inside an archive as the archive's path, "/" and the member's path
// ("/data/bundle.zip/docs/a.txt"), and only the archive can be opened. A name that
// held a line end is written with "?" in its place: such a path leads to the real
// file when exactly one name of its folder fits. A path of which no part is a file
// comes back unchanged, for the opener to report.
QByteArray ContainingFile(const QByteArray& pathLine);

} // namespace viewer
