#include "LosslessText.h"

#include "engine/LineEnds.h"
#include "engine/Utf8.h"

#include <string_view>
#include <vector>

namespace {

// For example, a lone byte 0xE9 is read as U+F7E9, and 0xF7E9 - 0xF700 gives 0xE9 again on
// writing.
constexpr char16_t kStandInBase = 0xF700; // byte b (0x80..0xFF) stands as U+F700 + b

std::string_view AsView(const QByteArray& data) {
    return {data.constData(), static_cast<size_t>(data.size())};
}

} // namespace

QString DecodeLossless(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto* end = data + bytes.size();
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        qsizetype length = 0;
        while (run < bytes.size() && (length = engine::utf8::ValidSequenceLength(data + run, end)) > 0) run += length;
        // The run holds whole valid sequences only, so the conversion has nothing to replace; it
        // is empty when two invalid bytes follow each other.
        if (run > i) text += QString::fromUtf8(bytes.sliced(i, run - i));
        if (run < bytes.size()) {
            text += QChar(static_cast<char16_t>(kStandInBase + static_cast<unsigned char>(bytes[run])));
            ++run;
        }
        i = run;
    }
    return text;
}

QByteArray EncodeLossless(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Testing single UTF-16 units is enough: surrogates lie at 0xD800 to 0xDFFF, outside this
        // range.
        if (c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF) {
            bytes += text.sliced(start, i - start).toUtf8();
            bytes += static_cast<char>(c - kStandInBase);
            start = i + 1;
        }
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

QList<QByteArray> SplitLines(const QByteArray& data) {
    QList<QByteArray> lines;
    for (std::string_view line : engine::SplitLines(AsView(data)))
        lines.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return lines;
}

QList<TextLine> SplitLinesWithEnds(const QByteArray& data) {
    const std::string_view all = AsView(data);
    const std::vector<std::string_view> found = engine::SplitLines(all);
    QList<TextLine> lines;
    lines.reserve(static_cast<qsizetype>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        // A line's end is all that lies between it and the next line, or the end of the data.
        const char* end = found[i].data() + found[i].size();
        // The gap is measured between pointers, so the views must still point into `data`. In
        // "a\r\nb" the first end spans offsets 1 to 3, and the last is empty.
        const char* next = i + 1 < found.size() ? found[i + 1].data() : all.data() + all.size();
        lines.append(
            {QByteArray(found[i].data(), static_cast<qsizetype>(found[i].size())), QByteArray(end, next - end)});
    }
    return lines;
}
