#pragma once

#include <QString>
#include <QStringList>

// Removes what a save of one of `files` (full paths) left when the program was killed
// between writing and renaming: the name followed by "." and six letters or digits, a
// regular file of this user. One written in the last minute may still be another
// running instance's save in progress, and is left alone.
void RemoveStaleTemporaries(const QStringList& files);
