/*
 * Copies the document's raw text and replaces Qt's internal paragraph and line separators with
 * newlines.
 */
#include "BoxText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString BoxText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    }
    return text;
}
