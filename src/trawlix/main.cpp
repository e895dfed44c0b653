// The program's entry: settles a second start, finds the program and data folders,
// reads the settings and brings up the main window.

#include "app/Globals.h"
#include "app/InstanceHandOver.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "platform/SingleInstance.h"
#include "platform/StandardFolders.h"
#include "trawlix/SearchCommand.h"
#include "ui/auxiliary/HelpMenu.h"
#include "ui/auxiliary/ProgramImages.h"
#include "ui/auxiliary/StartupScreens.h"
#include "ui/main/SessionEnd.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/ShowLastSearchResults.h"
#include "update/UpdateSettings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <csignal>

namespace {

void ShowDataLocationNote(const QString& text) {
    QMessageBox::information(nullptr, QStringLiteral("DATA LOCATION"), text);
}

// Said once at start-up, rather than leaving F1 dead and the windows without pictures.
void WarnOfMissingSharedData() {
    const QString text = MissingSharedDataText();
    if (!text.isEmpty()) QMessageBox::warning(nullptr, globals.gblProgName, text);
}

// The window a later start brings forward: the main window, or while it is hidden
// (a search or the results viewer is up) the window that stands in for it.
QWidget* FrontWindow(QWidget* mainWindow) {
    if (mainWindow != nullptr && mainWindow->isVisible()) return mainWindow;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog)) return window;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // Past a size limit (ulimit -f) a write then fails as on a full disk: the search says
    // so and the settings keep their old file, instead of the program dying mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // The program ends only through the main window's close, which saves everything;
    // hiding it during a search must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    SetProgramIdentity();
    QApplication::setApplicationName(globals.gblProgName);
    QApplication::setApplicationVersion(globals.gblVersion);

    const QString socketPath = platform::InstanceSocketPath(globals.gblProgName);
    if (!SettleSecondInstance(socketPath, AskRunAnotherInstance)) return 0;
    QPointer<frmMain> mainWindow;
    AcceptHandOvers(socketPath, &app, [&mainWindow] { return FrontWindow(mainWindow.data()); });

    ResolveDataLocations(platform::ProgramFolder(), GetSpecialFolderPath(CSIDL_COMMON_APPDATA), ShowDataLocationNote);
    WarnOfMissingSharedData();
    Settings::Load();
    LoadUpdateSettings();
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(TRAWLIX_APP_ID));

    frmMain window;
    mainWindow = &window;
    // The end can come while the start-up screens still run their own event loops
    // (a signal during the splash or the Quick Start): then there is no loop to enter.
    bool ending = false;
    QObject::connect(&window, &frmMain::programEnding, &app, [&ending] {
        ending = true;
        QCoreApplication::exit(0);
    });
    new SessionEnd(&window);
    viewer::AddViewLastSearchResults(window.fileMenu(), window.MenuFileRefresh(), &window);
    AddSearchCommand(&window);
    FillHelpMenu(window.helpMenu(), &window);
    window.Load();
    // A signal while the boxes filled ends the program before anything is shown.
    if (ending) return 0;

    ShowStartupScreens(&window);
    if (ending) return 0;
    return app.exec();
}
