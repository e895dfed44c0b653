/*
 * Loads the program's pictures from paths put together at each call, so globals.gblSharePath must
 * be set before the first one is asked for.
 */
#include "ProgramImages.h"

#include "app/Globals.h"

#include <initializer_list>

namespace {

// Joined as plain text, so gblSharePath has to end with a slash.
QString ImagePath(const QString& name) {
    return globals.gblSharePath + QStringLiteral("images/") + name;
}

// Stem "found" with sizes 32 and 48 takes found-32.png and found-48.png.
QIcon IconFromSizes(const QString& stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes)
        icon.addFile(ImagePath(QStringLiteral("%1-%2.png").arg(stem).arg(size)), QSize(size, size));
    return icon;
}

} // namespace

QIcon ProgramIcon() {
    return IconFromSizes(QStringLiteral("trawlix"), {16, 32, 48, 64, 128, 256});
}

QIcon FoundIcon() {
    return IconFromSizes(QStringLiteral("found"), {32, 48});
}

QPixmap BarFillPicture() {
    return QPixmap(ImagePath(QStringLiteral("barfill.jpg")));
}

QPixmap LineFillPicture() {
    return QPixmap(ImagePath(QStringLiteral("linefill.jpg")));
}
