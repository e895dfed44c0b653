#pragma once

#include <QString>

class QPlainTextEdit;

// A text box's text exactly as typed, lines separated by "\n". Unlike toPlainText(),
// this keeps no-break spaces as they are.
QString BoxText(const QPlainTextEdit* box);
