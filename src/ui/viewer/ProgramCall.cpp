#include "ProgramCall.h"

#include <QProcess>

#include <algorithm>

namespace viewer {

std::optional<ProgramCall> OpenWithCall(const QString& openWithText, const QString& path) {
    QStringList words = QProcess::splitCommand(openWithText);
    if (words.isEmpty() || words.front().isEmpty()) {
        return std::nullopt;
    }
    ProgramCall call;
    call.program = words.takeFirst();
    call.arguments = std::move(words);
    call.arguments.append(path);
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
    quoted.replace(u'"', QStringLiteral("\"\"\""));
    return u'"' + quoted + u'"';
}

} // namespace viewer
