#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// Text files the user brings (terms, folder history) are UTF-8, but an old file may
// hold bytes of another code page. Those bytes must survive a load and a save, so each
// byte that is not part of valid UTF-8 becomes a private-use character U+F780..U+F7FF
// (0x80..0xFF) in the text and turns back into that byte when the text is written.

// The text of `bytes`; invalid UTF-8 bytes become their stand-in characters.
QString DecodeLossless(QByteArrayView bytes);

// The bytes of `text` as UTF-8; stand-in characters become their original bytes.
QByteArray EncodeLossless(QStringView text);

// One line of a file and the line end that closed it (CR, LF or CR LF; empty for a last
// line without one), so a file can be written back with its untouched lines as they were.
struct TextLine {
    QByteArray text;
    QByteArray end;
};

// Splits file contents into lines: CR, LF and CR LF each end a line and are not part
// of it. A final line end does not start another (empty) line.
QList<QByteArray> SplitLines(const QByteArray& data);

// The same lines as SplitLines, each with its line end; joined again they give `data`.
QList<TextLine> SplitLinesWithEnds(const QByteArray& data);
