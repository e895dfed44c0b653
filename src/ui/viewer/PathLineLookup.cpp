#include "PathLineLookup.h"

#include "ResultsModel.h"

namespace viewer {

PathLineLookup FindPathLine(const ResultsModel& model, qsizetype row) {
    if (row < 0 || row >= model.rowCount()) {
        return {};
    }
    while (model.lineBytes(row).startsWith(' ')) {
        if (--row < 0) {
            return {PathLineLookup::Outcome::Beep, {}};
        }
    }
    const QByteArrayView path = model.lineBytes(row);
    if (path.isEmpty()) {
        return {};
    }
    return {PathLineLookup::Outcome::Open, path.toByteArray()};
}

} // namespace viewer
