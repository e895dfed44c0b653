/*
 * Builds the program and arguments that open a file from a typed command, and writes a program
 * path so that the same splitting gives it back whole. The text is split first and its first word
 * becomes the program, which is never filled. The other words are searched for placeholders and
 * filled only if one is found.
 */
#include "ProgramCall.h"

#include <QProcess>

#include <algorithm>

namespace viewer {
namespace {

// What a template asks for: the file, the line, both or neither.
struct Placeholders {
    bool file = false;
    bool line = false;
};

Placeholders FindPlaceholders(const QStringList& words) {
    Placeholders found;
    for (const QString& word : words) {
        for (qsizetype i = 0; i + 1 < word.size(); ++i) {
            if (word[i] != u'%') continue;
            // Steps past the character after the %, so "%%f" counts as %% and a plain f, the way
            // FillWord reads it.
            const QChar next = word[++i];
            found.file = found.file || next == u'f';
            found.line = found.line || next == u'l';
        }
    }
    return found;
}

QString FillWord(const QString& word, const QString& path, const QString& line) {
    QString filled;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar next = i + 1 < word.size() ? word[i + 1] : QChar();
        if (word[i] != u'%' || (next != u'f' && next != u'l' && next != u'%')) {
            filled += word[i];
            continue;
        }
        // The inserted path is not scanned again, so a %l in a file name stays as it is.
        filled += next == u'f' ? path : next == u'l' ? line : QStringLiteral("%");
        ++i;
    }
    return filled;
}

} // namespace

std::optional<ProgramCall> OpenWithCall(const QString& openWithText, const QString& path, int64_t line) {
    QStringList words = QProcess::splitCommand(openWithText);
    if (words.isEmpty() || words.front().isEmpty()) {
        return std::nullopt;
    }
    ProgramCall call;
    call.program = words.takeFirst();
    const Placeholders placeholders = FindPlaceholders(words);
    // Without %f or %l the words stay as typed, and even %% keeps both signs.
    if (placeholders.file || placeholders.line) {
        const QString lineText = QString::number(line > 0 ? line : 1);
        for (QString& word : words) {
            word = FillWord(word, path, lineText);
        }
    }
    call.arguments = std::move(words);
    if (!placeholders.file) {
        call.arguments.append(path);
    }
    return call;
}

QString CommandTextForProgram(const QString& programPath) {
    const bool plain =
        std::none_of(programPath.begin(), programPath.end(), [](QChar c) { return c.isSpace() || c == u'"'; });
    if (plain) {
        return programPath;
    }
    // Inside quotes, three double quotes stand for one literal double quote.
    QString quoted = programPath;
    // For example, a"b becomes "a"""b" with the outer quotes.
    quoted.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + quoted + u'"';
}

} // namespace viewer
