#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace viewer {

// A program to start and the arguments it gets, each one exactly one argv entry:
// nothing here is ever seen by a shell.
struct ProgramCall {
    QString program;
    QStringList arguments;

    friend bool operator==(const ProgramCall&, const ProgramCall&) = default;
};

// The "Open with ..." command: the program and arguments typed by the user, split
// like a command line (double quotes group words), then `path` as one more argument
// whatever characters it holds. Nothing when the typed text names no program.
std::optional<ProgramCall> OpenWithCall(const QString& openWithText, const QString& path);

// `programPath` written so that OpenWithCall reads it back as one program name:
// quoted when it holds white space or double quotes.
QString CommandTextForProgram(const QString& programPath);

} // namespace viewer
