#pragma once

#include <QString>

// Whether the program may write into `folder` (ending in "/"), which an update must
// do: creates "su-test.tmp" there with the current date and time, then removes it.
// The file is created exclusively, so a link planted under that name is never
// followed; a file or link left there earlier is removed first.
bool FolderIsWritable(const QString& folder);
