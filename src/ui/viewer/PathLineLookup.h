#pragma once

#include <QByteArray>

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
};

// Finds the file a row belongs to: the nearest line at or above `row` that does not
// begin with a space is the path line of its entry, taken whole and unchanged.
PathLineLookup FindPathLine(const ResultsModel& model, qsizetype row);

} // namespace viewer
