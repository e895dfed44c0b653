/*
 * Runs the update check as a chain of steps, each of which can end it: a build without hand-over
 * just shows a notice, an unwritable program folder gives an error, and a started updater ends the
 * program. If the updater does not start, the version-history page is opened and the user chooses
 * between going on and quitting; if that fails too, a message names the page to visit by hand.
 * Effects outside the program, apart from the folder test and the message boxes, go through
 * UpdateServices, so the chain can run with substitutes.
 */
#include "CheckForUpdates.h"

#include "UpdateSettings.h"
#include "UpdaterCommand.h"
#include "WriteTest.h"
#include "app/Globals.h"
#include "platform/ProgramStart.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>

#include <cstdlib>

namespace {

// Shows a modal box over the active window and returns the button that closed it. Boxes without a
// Yes button keep Qt's own handling of Esc.
QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    // Dismissing the question (Esc, close box) must not end the program unsaved:
    // it means going on, as Yes does.
    if (buttons.testFlag(QMessageBox::Yes)) box.setEscapeButton(QMessageBox::Yes);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString AdministratorText() {
    return QStringLiteral("ERROR: Although some updates may exist, you must be logged in ") +
           QStringLiteral("as an 'Administrator' of this system to make any updates.  ") +
           QStringLiteral("Please log in as a system 'Administrator' and try again.  ");
}

// The wording fixes what the buttons mean in CheckForUpdates: Yes goes on, No ends the program.
// Text and handling have to change together.
QString VersionCheckText() {
    const QString breaks = QStringLiteral("\n\n");
    return QStringLiteral("You current have ") + globals.gblProgName + QStringLiteral(" version ") +
           globals.gblVersion + breaks +
           QStringLiteral("Your web browser should be pointing to information showing the most recent updates.  ") +
           QStringLiteral(
               "If there is a later version of the program with updates or new features that you would like, ") +
           QStringLiteral("you are encouraged to download and install that version before continuing.") + breaks +
           QStringLiteral("Select 'Yes' if you are satisfied with the version you have and wish to continue ") +
           QStringLiteral("now.  Select 'No' if you do not have the latest version and wish to download ") +
           QStringLiteral("and install the latest version before your continue.");
}

QString BrowserErrorText(const QString& historyPage) {
    return QStringLiteral("An error occured trying to launch your web browser.  This problem is likely because ") +
           QStringLiteral("your system does not have a default web browser set up, or ") +
           QStringLiteral("you are not connected to the Internet.  It is recommended you try to correct the ") +
           QStringLiteral("problem and then try again.  Otherwise, you will need to manually launch your browser ") +
           QStringLiteral("and/or connect to the Internet and then go to ") + historyPage;
}

QString PackagedUpdatesText() {
    return QStringLiteral("This copy of ") + globals.gblProgName + QStringLiteral(" (version ") + globals.gblVersion +
           QStringLiteral(") is updated together with the rest of the system, by its package manager.");
}

} // namespace

// The values are matched to the fields of UpdateServices by position, so their order here must
// follow the order of declaration there.
UpdateServices SystemUpdateServices() {
    return {
        [](const QString& program, const QStringList& arguments, const QString& workingFolder) {
            return QProcess::startDetached(program, arguments, workingFolder);
        },
        // Counted as opened only when the desktop's opener does not fail within its
        // first seconds: merely starting it says nothing about a browser.
        [](const QUrl& address) { return platform::OpenWithDesktop(address); },
        // No window may run its closing code: the updater replaces the program's files.
        [] { std::_Exit(EXIT_SUCCESS); },
        TRAWLIX_UPDATE_HANDOVER != 0,
    };
}

void CheckForUpdates(const UpdateServices& services) {
    // Comes before the folder test, so a packaged build creates no test file and starts no
    // updater.
    if (!services.handOver) {
        ShowMessage(QMessageBox::Information, QStringLiteral("Check For Updates"), PackagedUpdatesText(),
                    QMessageBox::Ok);
        return;
    }
    // Tested before the updater is started, because the updater has to replace files in this
    // folder and this program is gone by then.
    if (!FolderIsWritable(globals.gblAppPath)) {
        ShowMessage(QMessageBox::Critical, QStringLiteral("Administrator Privileges Error"), AdministratorText(),
                    QMessageBox::Ok);
        return;
    }

    // The whole parameter text is one argument: no shell ever splits or interprets it.
    const QString parameters =
        UpdaterParameters(gblUpdaterToken, gblUpdateSite, globals.gblVersion, globals.gblProgName);
    // The name is appended directly, so gblAppPath must end in "/". The updater also gets that
    // folder as its working folder.
    if (services.startDetached(globals.gblAppPath + QStringLiteral("vellup"), {parameters}, globals.gblAppPath)) {
        services.endProgram();
        // The real endProgram does not come back, but a substitute may; without this return the
        // check would go on to the browser page.
        return;
    }

    const QString historyPage = HistoryPageAddress(gblUpdateSite);
    if (services.openUrl(QUrl(historyPage))) {
        // The question comes after the page was opened, since its text refers to what the browser
        // shows. Yes, Esc and the close box all return to the caller.
        if (ShowMessage(QMessageBox::Question, QStringLiteral("Version Check"), VersionCheckText(),
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            services.endProgram();
        return;
    }
    ShowMessage(QMessageBox::Critical, QStringLiteral("Error Launching Browser"), BrowserErrorText(historyPage),
                QMessageBox::Ok);
}
