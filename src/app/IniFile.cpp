/*
 * Reads or stores one value at a time by splitting the file's bytes into lines, finding the key's
 * line and, for a store, joining all lines again. Both directions first ask for an open
 * IniFileBatch on the same path and work on its text, so a value set in a batch is seen by later
 * reads before the file is replaced. Names are compared as text, while the other lines pass
 * through as bytes.
 */
#include "IniFile.h"

#include "IniFileBatch.h"
#include "LosslessText.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QList>

#include <optional>

namespace {

bool NamesMatch(const QByteArray& stored, const QString& wanted) {
    return QString::fromUtf8(stored.trimmed()).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section named on a "[name]" line, or nothing for any other line.
std::optional<QByteArray> SectionName(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith('[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    // In "[General]" the bracket closes at index 8, so 7 characters are taken from index 1; with
    // no closing bracket, -1 takes the rest of the line.
    return trimmed.mid(1, close < 0 ? -1 : close - 1);
}

// Where the wanted section and key lie in the file.
struct Location {
    qsizetype section = -1;    // the section's header line
    qsizetype sectionEnd = -1; // the line after its last non-blank line
    qsizetype key = -1;        // the key's line
};

Location Find(const QList<TextLine>& lines, const QString& section, const QString& key) {
    Location found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QByteArray> name = SectionName(lines[i].text);
        if (name) {
            // The next header ends the search, so a second section of the same name is not looked
            // into.
            if (found.section >= 0) break;
            if (NamesMatch(*name, section)) {
                found.section = i;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (found.section < 0) continue;
        if (!lines[i].text.trimmed().isEmpty()) found.sectionEnd = i + 1;
        const qsizetype equals = lines[i].text.indexOf('=');
        if (found.key < 0 && equals > 0 && NamesMatch(lines[i].text.left(equals), key)) found.key = i;
    }
    return found;
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray data = file.readAll();
    // readAll returns what it got before an error; passing that on would let a later write cut the
    // file short.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return data;
}

} // namespace

std::optional<QByteArray> ReadIniFile(const QString& iniFile) {
    if (!QFile::exists(iniFile)) return QByteArray();
    return ReadWholeFile(iniFile);
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue, const QString& iniFile) {
    const IniFileBatch* batch = IniFileBatch::Of(iniFile);
    const std::optional<QByteArray> data = batch != nullptr ? batch->Content() : ReadIniFile(iniFile);
    if (!data) return defaultValue;
    const QList<TextLine> lines = SplitLinesWithEnds(*data);
    const Location found = Find(lines, section, key);
    if (found.key < 0) return defaultValue;
    const QByteArray& text = lines[found.key].text;
    // Cut at the first "=", so a value may hold more of them: "a=b=c" gives "b=c".
    return QString::fromUtf8(text.mid(text.indexOf('=') + 1).trimmed());
}

bool SetIniString(QByteArray& data, const QString& section, const QString& key, const QString& value) {
    const auto breaksLine = [](const QString& s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    // Each of these would read back differently: a line break splits the entry, "=" ends the key
    // early and "]" ends the section name early.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || breaksLine(section) || breaksLine(key) ||
        breaksLine(value) || key.contains(QLatin1Char('=')) || section.contains(QLatin1Char(']'))) {
        return false;
    }

    QList<TextLine> lines = SplitLinesWithEnds(data);
    const QByteArray crlf("\r\n");
    const TextLine entry{key.trimmed().toUtf8() + '=' + value.toUtf8(), crlf};
    const Location found = Find(lines, section, key);
    if (found.key >= 0) {
        // Only the text changes; the line keeps the ending it had.
        lines[found.key].text = entry.text;
    } else {
        qsizetype at = found.sectionEnd;
        if (found.section < 0) {
            if (!lines.isEmpty() && lines.last().end.isEmpty()) lines.last().end = crlf;
            lines.append(TextLine{'[' + section.trimmed().toUtf8() + ']', crlf});
            at = lines.size();
        }
        // The line before the new entry may be the file's last and lack an ending; without one the
        // entry would run on from it.
        if (at > 0 && lines[at - 1].end.isEmpty()) lines[at - 1].end = crlf;
        lines.insert(at, entry);
    }

    QByteArray out;
    out.reserve(data.size() + entry.text.size() + 16);
    for (const TextLine& line : lines) out += line.text + line.end;
    data = out;
    return true;
}

bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& iniFile) {
    if (IniFileBatch* batch = IniFileBatch::Of(iniFile)) return batch->Set(section, key, value);
    std::optional<QByteArray> data = ReadIniFile(iniFile);
    // Never replace a file we could not read: its lines would be lost.
    if (!data || !SetIniString(*data, section, key, value)) return false;
    return platform::WriteFileAtomically(iniFile, *data);
}
