#include "FolderPath.h"

#include "search/engine/Text.h"

QString WithTrailingSlash(const QString& folder)
{
    // The trip through UTF-8 gives back every path the program holds: bytes of a name
    // that are not UTF-8 stand as private-use characters, and no path carries an
    // unpaired surrogate, the one thing UTF-8 cannot.
    return QString::fromStdString(engine::WithTrailingSlash(folder.toStdString()));
}
