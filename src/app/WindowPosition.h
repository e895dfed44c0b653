#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

// How a window's outer rectangle is kept in the settings file: 32 characters, four
// 8-character fields (left, top, width, height, in twips) with no separator. A field
// holds 8 digits, or a minus sign and 7 digits for a negative value.

// The 32-character value for a rectangle in twips. Values beyond what 8 characters can
// hold are clamped, so the value is always 32 characters long.
QString FormatWindowPosition(const QRect& twips);

// The rectangle in twips read back from a stored value: the value is cut to 32
// characters, each field taken from its fixed place (the height from the last 8
// characters), and a field that does not start with a number gives 0.
QRect ParseWindowPosition(const QString& value);

// The number at the start of a field: leading blanks skipped, an optional minus sign,
// digits and an optional fraction, rounded down; 0 when there is no number.
int ReadNumberAtStart(QStringView field);

// The settings key for a window's caption: every caption starting with "Found Text"
// shares one key, so the viewer keeps its place whatever file it shows.
QString FormPositionKey(const QString& caption);

// False when a window would be practically off the screen (less than 700 twips of it
// left on any side); such positions are neither saved nor acted on.
bool IsPositionOnScreen(const QRect& windowTwips, const QSize& screenTwips);
