#include "ShowLastSearchResults.h"

#include "frmDisplay.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

namespace viewer {

frmDisplay* ShowLastSearchResults(QWidget* mainWindow, MainWindowBeside beside) {
    // A missing file is reported by the viewer's own load, with its reason.
    const QFileInfo results(ResultsInView());
    if (results.exists() && results.size() == 0) {
        QMessageBox::information(mainWindow, QStringLiteral("Results Not Found"),
                                 QStringLiteral("No results file found."));
    }
    // Never hidden to be shown again at once: a window manager still letting go of the
    // hidden window can miss the new map, and the window stays off the screen.
    if (mainWindow && beside == MainWindowBeside::Hidden) mainWindow->hide();
    auto* viewer = new frmDisplay(mainWindow);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->Load();
    viewer->show();
    return viewer;
}

QAction* AddViewLastSearchResults(QMenu* fileMenu, QAction* before, QWidget* mainWindow) {
    auto* entry = new QAction(QStringLiteral("&View Last Search Results"), fileMenu);
    entry->setObjectName(QStringLiteral("MenuFileViewResults"));
    entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Naming mainWindow as context ends the connection when that window is destroyed, so the
    // lambda cannot run with a dangling pointer.
    QObject::connect(entry, &QAction::triggered, mainWindow, [mainWindow] { ShowLastSearchResults(mainWindow); });
    fileMenu->insertAction(before, entry);
    return entry;
}

} // namespace viewer
