/*
 * Builds the Help menu, giving each entry a lambda that does its work when triggered. The help
 * contents open in a reused window that leaves the main window usable, while the quick start and
 * about boxes run modally inside their lambdas.
 */
#include "HelpMenu.h"

#include "HelpWindow.h"
#include "QuickStart.h"
#include "app/Globals.h"
#include "frmAbout.h"
#include "update/CheckForUpdates.h"

#include <QAction>
#include <QMenu>

void ShowHelpContents(QWidget* mainWindow) {
    HelpWindow::ShowContext(mainWindow, globals.gblHelpFile, 1);
}

void FillHelpMenu(QMenu* menu, QWidget* mainWindow) {
    QAction* contents =
        menu->addAction(QStringLiteral("&Contents"), mainWindow, [mainWindow] { ShowHelpContents(mainWindow); });
    contents->setObjectName(QStringLiteral("MenuHelpContents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works anywhere in the main window, also while a child control has the focus.
    contents->setShortcutContext(Qt::WindowShortcut);

    // exec() returns only after the box closes, so it can live on the stack. A new one per trigger
    // also makes its check box start from the current setting.
    QAction* quickStart = menu->addAction(QStringLiteral("Show &Quick Start Information"), mainWindow, [mainWindow] {
        QuickStart window(mainWindow);
        window.exec();
    });
    quickStart->setObjectName(QStringLiteral("MenuHelpQuickStart"));

    menu->addSeparator();

    QAction* updates = menu->addAction(QStringLiteral("Check For &Updates"), mainWindow, [] { CheckForUpdates(); });
    updates->setObjectName(QStringLiteral("MenuHelpCheckForUpdates"));

    QAction* about = menu->addAction(QStringLiteral("&About"), mainWindow, [mainWindow] {
        frmAbout box(mainWindow);
        box.exec();
    });
    about->setObjectName(QStringLiteral("MenuHelpAbout"));
}
