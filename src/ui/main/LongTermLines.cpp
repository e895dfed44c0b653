#include "LongTermLines.h"

#include <QStringView>

namespace {

// The start of `line` that is shown, never ending inside a surrogate pair.
QStringView ShownStart(QStringView line) {
    // Shorten passes only lines above the limit, so the index is in range. A high surrogate in the
    // last place cuts the start to 1999 characters.
    qsizetype length = LongTermLines::kShownCharacters;
    if (line.at(length - 1).isHighSurrogate()) --length;
    return line.first(length);
}

} // namespace

QString LongTermLines::Shorten(const QString& terms) {
    whole_.clear();
    QString shown;
    shown.reserve(std::min(terms.size(), qsizetype(1) << 20));
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = terms.indexOf(QLatin1Char('\n'), start);
        const QStringView line = QStringView(terms).sliced(start, (end < 0 ? terms.size() : end) - start);
        if (line.size() <= kShownCharacters) {
            shown += line;
        } else {
            const QStringView head = ShownStart(line);
            // A line of 5000 characters shows its first 2000 and a count of 3000 more.
            QString note = head.toString() +
                           QStringLiteral(" \u2026 [%L1 more characters, kept whole]").arg(line.size() - head.size());
            // Two long lines that begin alike and are as long each keep their own.
            for (int copy = 2; whole_.contains(note); ++copy) note += QStringLiteral(" #%1").arg(copy);
            // The note is the key, so it must be unique: a third line with the same note ends in "
            // #2 #3", each pass adding to the last.
            whole_.insert(note, line.toString());
            shown += note;
        }
        if (end < 0) break;
        shown += QLatin1Char('\n');
        start = end + 1;
    }
    return shown;
}

QString LongTermLines::Expand(const QString& boxText) const {
    if (whole_.isEmpty()) return boxText;
    QString terms;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = boxText.indexOf(QLatin1Char('\n'), start);
        const QStringView line = QStringView(boxText).sliced(start, (end < 0 ? boxText.size() : end) - start);
        const auto kept = line.size() > kShownCharacters ? whole_.constFind(line.toString()) : whole_.constEnd();
        if (kept != whole_.constEnd())
            terms += *kept;
        else
            terms += line;
        if (end < 0) break;
        terms += QLatin1Char('\n');
        start = end + 1;
    }
    return terms;
}
