#include "FolderPath.h"

#include "LosslessText.h"

#include "engine/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

QString WithTrailingSlash(const QString& folder) {
    // The trip through UTF-8 gives back every path the program holds: bytes of a name
    // that are not UTF-8 stand as private-use characters, and no path carries an
    // unpaired surrogate, the one thing UTF-8 cannot.
    return QString::fromStdString(engine::WithTrailingSlash(folder.toStdString()));
}

bool IsExistingFolder(const QString& folder) {
    struct stat st {};
    return !folder.isEmpty() && ::stat(EncodeLossless(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SetCurrentFolder(const QString& folder) {
    return ::chdir(EncodeLossless(folder).constData()) == 0;
}
