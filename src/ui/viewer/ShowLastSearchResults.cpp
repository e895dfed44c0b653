#include "ShowLastSearchResults.h"

#include "frmDisplay.h"

#include "app/Globals.h"

#include <QFileInfo>
#include <QMessageBox>

namespace viewer {

frmDisplay* ShowLastSearchResults(QWidget* mainWindow) {
  // A missing file is reported by the viewer's own load, with its reason.
  const QFileInfo results(gblFoundFile);
  if (results.exists() && results.size() == 0) {
    QMessageBox::information(mainWindow, QStringLiteral("Results Not Found"),
                             QStringLiteral("No results file found."));
  }
  if (mainWindow) {
    mainWindow->hide();
  }
  auto* viewer = new frmDisplay(mainWindow);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->Load();
  viewer->show();
  return viewer;
}

} // namespace viewer
