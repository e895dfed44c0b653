/*
 * Converts between the box's text and the bytes of a terms file. Load reads everything, decodes it
 * and rebuilds the lines; Save encodes first and then changes the line ends.
 */
#include "TermsFile.h"

#include "app/LosslessText.h"
#include "engine/TermsFileText.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFile>

std::optional<QString> TermsFile::Load(const QString& path, QString* why) {
    QFile file;
    QString reason;
    if (!platform::OpenRegularFile(file, path, &reason)) {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll also returns what it got before a failure, so without this check a partly read file
    // would pass for a whole one.
    if (file.error() != QFileDevice::NoError) {
        if (why != nullptr) *why = file.errorString();
        return std::nullopt;
    }
    // Editors on other systems save with a byte order mark, and often in UTF-16.
    const std::string decoded = engine::DecodeTermsBytes(bytes.toStdString());
    QString text;
    text.reserve(qsizetype(decoded.size()));
    for (const QByteArray& line : SplitLines(QByteArray::fromStdString(decoded)))
        text += DecodeLossless(line) + QLatin1Char('\n');
    // Drops the separator added after the last line; with no lines there is nothing to drop.
    text.chop(1);
    return text;
}

bool TermsFile::Save(const QString& path, const QString& boxText) {
    QByteArray data = EncodeLossless(boxText);
    // With the final line end added below, "a\nb" becomes "a\r\nb\r\n".
    data.replace('\n', "\r\n");
    return platform::WriteFileAtomically(path, data + "\r\n");
}
