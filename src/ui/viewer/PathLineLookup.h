#pragma once

#include <QByteArray>

#include <cstdint>

namespace viewer {

class ResultsModel;

// What a double-click or Enter on a row of the results list leads to.
struct PathLineLookup {
    enum class Outcome {
        Open,    // `path` names the file the row belongs to
        Beep,    // the row lies above the first entry: no path line to go to
        Nothing, // no row, or the path line reached is empty
    };
    Outcome outcome = Outcome::Nothing;
    QByteArray path;
    // The line in that file when the row itself is a line record, else 0.
    int64_t line = 0;
};

// Finds the file a row belongs to: the nearest line at or above `row` that does not
// begin with a space is the path line of its entry, taken whole and unchanged.
PathLineLookup FindPathLine(const ResultsModel& model, qsizetype row);

// The line number of a line record ("  Line: 1,234" and the text found there), read
// with any thousands separator but a plain space, which no locale uses and which
// ends the number; 0 for any other line.
int64_t LineRecordNumber(QByteArrayView line);

} // namespace viewer
