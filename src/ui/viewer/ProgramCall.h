#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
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
//
// A text whose arguments hold %f or %l is a template instead: in each argument, %f becomes `path`
// and %l becomes `line` (1 when the row named no line, the top of the file, so every
// editor's line option stays valid), %% becomes %, and any other % stays as typed.
// The words are split before they are filled, so a path never splits or merges
// words. A template without %f gets `path` as its last argument all the same.
std::optional<ProgramCall> OpenWithCall(const QString& openWithText, const QString& path, int64_t line = 0);

// `programPath` written so that OpenWithCall reads it back as one program name:
// quoted when it holds white space or double quotes.
QString CommandTextForProgram(const QString& programPath);

} // namespace viewer
