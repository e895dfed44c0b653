#include "TermsFile.h"

#include "app/LosslessText.h"
#include "engine/TermsFileText.h"
#include "platform/AtomicFile.h"

#include <QFile>

QString TermsFile::Load(const QString& path, const std::function<void()>& yield) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return QString();
    // Editors on other systems save with a byte order mark, and often in UTF-16.
    const QByteArray bytes = file.readAll();
    const std::string decoded = engine::DecodeTermsBytes(bytes.toStdString());
    QString text;
    for (const QByteArray& line : SplitLines(QByteArray::fromStdString(decoded))) {
        if (yield) yield();
        text += DecodeLossless(line) + QLatin1Char('\n');
    }
    text.chop(1);
    return text;
}

bool TermsFile::Save(const QString& path, const QString& boxText) {
    QByteArray data = EncodeLossless(boxText);
    data.replace('\n', "\r\n");
    return platform::WriteFileAtomically(path, data + "\r\n");
}
