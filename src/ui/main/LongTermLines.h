#pragma once

#include <QHash>
#include <QString>

// Terms may be of any length, but a text box lays out a line as a whole: a line of
// megabytes froze the window for minutes. The terms box therefore shows a long line
// as its start and a note of how much more it holds; the whole line is kept here and
// stands in for the shown one as long as the user leaves that line as it is. Edited,
// the line is what the box shows; deleted, the term is gone.
class LongTermLines {
public:
    // Lines up to this many characters are shown whole.
    static constexpr qsizetype kShownCharacters = 2000;

    // The box text for `terms` ("\n" between lines); forgets the lines kept before.
    QString Shorten(const QString& terms);

    // The terms `boxText` stands for: every shortened line left as it was given back whole.
    QString Expand(const QString& boxText) const;

private:
    // Shown line -> whole line.
    QHash<QString, QString> whole_;
};
