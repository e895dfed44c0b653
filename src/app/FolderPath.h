#pragma once

#include <QString>

// Folder paths are kept with a trailing "/" so that a file name can be appended
// directly; the root folder stays "/", never "//".
QString WithTrailingSlash(const QString& folder);

// The paths below are lossless text (see LosslessText.h): a name that is not valid
// UTF-8 is reached by the bytes it has on disk.

// Whether `folder` names an existing folder.
bool IsExistingFolder(const QString& folder);

// Makes `folder` the process's current folder; false when that fails.
bool SetCurrentFolder(const QString& folder);
