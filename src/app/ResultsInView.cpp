/*
 * Holds one file name in a function-local static, empty until ViewResults first sets it.
 */
#include "ResultsInView.h"

namespace {

QString& Current() {
    static QString file;
    return file;
}

} // namespace

const QString& ResultsInView() {
    return Current();
}

void ViewResults(const QString& resultsFile) {
    Current() = resultsFile;
}
