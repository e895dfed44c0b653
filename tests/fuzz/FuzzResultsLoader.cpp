// The results viewer's list: any file loads, and every line can be shown and traced
// to the path line above it.
#include "ui/viewer/PathLineLookup.h"
#include "ui/viewer/ResultsModel.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    viewer::ResultsModel model;
    model.setFileContent(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (int row = 0; row < model.rowCount(); ++row) {
        model.displayText(row);
        viewer::FindPathLine(model, row);
    }
    return 0;
}
