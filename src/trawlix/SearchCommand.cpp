/*
 * Joins the main window and its search run both ways: the window's signal starts a search, and the
 * host's callbacks lead back to the window's input, file list and results viewer.
 */
#include "trawlix/SearchCommand.h"

#include "ui/main/frmMain.h"
#include "ui/search/SearchRun.h"
#include "ui/viewer/ShowLastSearchResults.h"
#include "ui/viewer/frmDisplay.h"

#include <QAction>
#include <QMenu>

namespace {

// The callbacks keep the bare window pointer, so they must not be called once the window is gone.
SearchHost HostOf(frmMain* window) {
    SearchHost host;
    host.window = window;
    host.readInput = [window] { return window->input(); };
    host.refreshFileList = [window] {
        // Refreshing comes first, or the list returned would be the one from before.
        window->RefreshFileList();
        return window->listedFiles();
    };
    host.viewLastSearchResults = [window](bool beside) {
        viewer::ShowLastSearchResults(window,
                                      beside ? viewer::MainWindowBeside::Shown : viewer::MainWindowBeside::Hidden);
    };
    return host;
}

} // namespace

SearchRun* AddSearchCommand(frmMain* window) {
    auto* run = new SearchRun(HostOf(window), window);
    QObject::connect(window, &frmMain::searchRequested, run, &SearchRun::Search);

    // QMenu::insertAction takes no ownership, so the menu is made the parent and deletes the
    // entry.
    auto* entry = new QAction(QStringLiteral("&Search"), window->fileMenu());
    entry->setObjectName(QStringLiteral("MenuFileSearch"));
    entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(entry, &QAction::triggered, window, &frmMain::ClickSearch);
    window->fileMenu()->insertAction(window->MenuFileSeparator(), entry);
    return run;
}
