/*
 * Turns a row of the results list into the file to open and the line to go to. The row's own text
 * is parsed for a line number, then the search climbs to the path line of its entry.
 */
#include "PathLineLookup.h"

#include "ResultsModel.h"

#include <limits>

namespace viewer {

int64_t LineRecordNumber(QByteArrayView line) {
    constexpr QByteArrayView kPrefix("  Line: ");
    if (!line.startsWith(kPrefix)) {
        return 0;
    }
    int64_t number = 0;
    for (const char c : line.sliced(kPrefix.size())) {
        if (c == ' ') {
            break;
        }
        if (c < '0' || c > '9') {
            continue; // a thousands separator, of one byte or several
        }
        // Tested before multiplying, so digits beyond the int64_t range give 0 instead of
        // overflowing.
        if (number > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10) {
            return 0;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

PathLineLookup FindPathLine(const ResultsModel& model, qsizetype row) {
    if (row < 0 || row >= model.rowCount()) {
        return {};
    }
    // Taken before the loop moves `row` away from the chosen line.
    const int64_t line = LineRecordNumber(model.lineBytes(row));
    while (model.lineBytes(row).startsWith(' ')) {
        if (--row < 0) {
            return {PathLineLookup::Outcome::Beep, {}};
        }
    }
    const QByteArray path = model.lineBytes(row);
    if (path.isEmpty()) {
        return {};
    }
    return {PathLineLookup::Outcome::Open, path, line};
}

} // namespace viewer
