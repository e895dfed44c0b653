// The settings file: whatever it holds, reading never fails, a written value reads
// back whole, and the lines of other keys survive the write.
#include "app/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = QDir::tempPath() + QStringLiteral("/trawlix-fuzz-%1.ini").arg(getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    const QString section = QStringLiteral("General");
    const QString before = ReadIniString(section, QStringLiteral("Other Key"), QStringLiteral("<none>"), path);
    ReadIniString(section, QStringLiteral("Directory"), QStringLiteral("<none>"), path);
    const QString value = QStringLiteral("/home/user/a folder/") + QString::number(size);
    if (WriteIniString(section, QStringLiteral("Directory"), value, path)) {
        if (ReadIniString(section, QStringLiteral("Directory"), QString(), path) != value) std::abort();
        if (ReadIniString(section, QStringLiteral("Other Key"), QStringLiteral("<none>"), path) != before) std::abort();
    }
    return 0;
}
