#include "DocumentOpener.h"

#include "platform/TextEditors.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace viewer {

bool StartDetached(const ProgramCall& call) {
  return QProcess::startDetached(call.program, call.arguments);
}

void OpenByAssociation(const QString& path) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
    return;
  }
  StartDetached({platform::DefaultTextEditor(), {path}});
}

} // namespace viewer
