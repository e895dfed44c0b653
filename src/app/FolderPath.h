#pragma once

#include <QString>

// Folder paths are kept with a trailing "/" so that a file name can be appended
// directly; the root folder stays "/", never "//".
QString WithTrailingSlash(const QString& folder);
