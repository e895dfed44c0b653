// Writes every picture and sound of the program into the assets folder given as
// the only argument. The results are committed; run this again only to change them
// (cmake --build <dir> --target regenerate-assets).
#include "Pictures.h"
#include "Sounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

// A quality of -1 leaves the choice to Qt's default for the format. A failure is reported on
// stderr with its path and returned, not thrown, so the caller can go on with the remaining files.
bool SaveImage(const QImage& image, const QString& path, const char* format, int quality = -1) {
    if (image.save(path, format, quality)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The written count is compared with the full size, so a partial write counts as a failure just
// like a file that can't be opened.
bool SaveBytes(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool SaveSound(const assetgen::Sound& sound, const QString& path) {
    const std::vector<std::uint8_t> bytes = assetgen::WaveFileBytes(sound);
    return SaveBytes(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                     path);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // image format plugins (JPEG) are found through it
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so a second run writes over the earlier
    // results.
    if (!assets.mkpath(QStringLiteral("images")) || !assets.mkpath(QStringLiteral("sounds"))) {
        std::fprintf(stderr, "cannot create folders under %s\n", argv[1]);
        return 1;
    }
    // The slash at the end must stay: file names are appended with a plain +.
    const QString images = assets.filePath(QStringLiteral("images/"));
    const QString sounds = assets.filePath(QStringLiteral("sounds/"));

    // Results are gathered with &= because, unlike &&, it still evaluates the right side after a
    // failure. One unwritable file therefore doesn't stop the others, but the exit code becomes 1.
    bool ok = true;
    for (const int size : {16, 32, 48, 64, 128, 256})
        ok &= SaveImage(assetgen::MakeProgramIcon(size), images + QStringLiteral("trawlix-%1.png").arg(size), "PNG");
    for (const int size : {32, 48})
        ok &= SaveImage(assetgen::MakeFoundIcon(size), images + QStringLiteral("found-%1.png").arg(size), "PNG");
    // JPEG has no transparency, which suits these fills because MakeBarFill paints an opaque
    // image.
    ok &= SaveImage(assetgen::MakeBarFill(96, 20, false), images + QStringLiteral("barfill.jpg"), "JPEG", 92);
    ok &= SaveImage(assetgen::MakeBarFill(96, 20, true), images + QStringLiteral("linefill.jpg"), "JPEG", 92);
    ok &= SaveBytes(assetgen::MakeProgramIconSvg(), images + QStringLiteral("trawlix.svg"));
    ok &= SaveSound(assetgen::MakeClickSound(), sounds + QStringLiteral("ClickBg.wav"));
    ok &= SaveSound(assetgen::MakeMessageSound(), sounds + QStringLiteral("message2.wav"));
    return ok ? 0 : 1;
}
