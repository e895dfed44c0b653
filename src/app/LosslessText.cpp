#include "LosslessText.h"

#include "engine/LineEnds.h"

#include <string_view>
#include <vector>

namespace {

constexpr char16_t kStandInBase = 0xF700;  // byte b (0x80..0xFF) stands as U+F700 + b

// Length of the valid UTF-8 sequence starting at `i`, or 0 when the byte there
// does not start one (overlong forms and surrogates are not valid).
qsizetype ValidSequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    }
    return length;
}

std::string_view AsView(const QByteArray& data)
{
    return {data.constData(), static_cast<size_t>(data.size())};
}

} // namespace

QString DecodeLossless(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        qsizetype length = 0;
        while (run < bytes.size() && (length = ValidSequenceLength(bytes, run)) > 0)
            run += length;
        if (run > i)
            text += QString::fromUtf8(bytes.sliced(i, run - i));
        if (run < bytes.size()) {
            text += QChar(static_cast<char16_t>(kStandInBase + static_cast<unsigned char>(bytes[run])));
            ++run;
        }
        i = run;
    }
    return text;
}

QByteArray EncodeLossless(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kStandInBase + 0x80 && c <= kStandInBase + 0xFF) {
            bytes += text.sliced(start, i - start).toUtf8();
            bytes += static_cast<char>(c - kStandInBase);
            start = i + 1;
        }
    }
    bytes += text.sliced(start).toUtf8();
    return bytes;
}

QList<QByteArray> SplitLines(const QByteArray& data)
{
    QList<QByteArray> lines;
    for (std::string_view line : engine::SplitLines(AsView(data)))
        lines.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return lines;
}

QList<TextLine> SplitLinesWithEnds(const QByteArray& data)
{
    const std::string_view all = AsView(data);
    const std::vector<std::string_view> found = engine::SplitLines(all);
    QList<TextLine> lines;
    lines.reserve(static_cast<qsizetype>(found.size()));
    for (size_t i = 0; i < found.size(); ++i) {
        // A line's end is all that lies between it and the next line, or the end of the data.
        const char* end = found[i].data() + found[i].size();
        const char* next = i + 1 < found.size() ? found[i + 1].data() : all.data() + all.size();
        lines.append({QByteArray(found[i].data(), static_cast<qsizetype>(found[i].size())),
                      QByteArray(end, next - end)});
    }
    return lines;
}
