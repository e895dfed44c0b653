#include "ErrorPrompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace viewer {

ErrorAnswer AskAfterFileError(QWidget* parent, const FileError& error) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("MM Error - Save As"), error.text(), QMessageBox::NoButton,
                    parent);
    // Buttons of one role keep the order they are added in, whatever the desktop's
    // habit of ordering standard buttons; each has its access key.
    QPushButton* abort = box.addButton(QStringLiteral("&Abort"), QMessageBox::ActionRole);
    QPushButton* retry = box.addButton(QStringLiteral("&Retry"), QMessageBox::ActionRole);
    QPushButton* ignore = box.addButton(QStringLiteral("&Ignore"), QMessageBox::ActionRole);
    abort->setObjectName(QStringLiteral("btnAbort"));
    retry->setObjectName(QStringLiteral("btnRetry"));
    ignore->setObjectName(QStringLiteral("btnIgnore"));
    box.setDefaultButton(retry);
    box.setEscapeButton(abort);
    box.exec();
    if (box.clickedButton() == retry) return ErrorAnswer::Retry;
    if (box.clickedButton() == ignore) return ErrorAnswer::Ignore;
    return ErrorAnswer::Abort;
}

} // namespace viewer
