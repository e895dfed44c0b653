#include "ErrorPrompt.h"

#include <QMessageBox>

namespace viewer {

ErrorAnswer AskAfterFileError(QWidget* parent, const FileError& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("MM Error - Save As"), error.text(),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, parent);
    box.setDefaultButton(QMessageBox::Retry);
    switch (box.exec()) {
    case QMessageBox::Retry: return ErrorAnswer::Retry;
    case QMessageBox::Ignore: return ErrorAnswer::Ignore;
    default: return ErrorAnswer::Abort;
    }
}

} // namespace viewer
