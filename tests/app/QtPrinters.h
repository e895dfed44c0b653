/*
 * Lets GoogleTest print Qt values; it finds these overloads by argument type, so they stand in the
 * global namespace with the Qt classes.
 */
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt values the tests compare.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Percent encoding makes unprintable bytes visible: a CR shows as %0D.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding(" =[]/;.,*:-_").toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ')';
}
