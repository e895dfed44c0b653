#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// What the update check needs from outside the program: starting the updater,
// opening a web page, and ending the program. Tests put recorders in their place.
struct UpdateServices {
    // Starts `program` with `arguments` in `workingFolder` without a shell and without
    // waiting; true when it was started.
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>
        startDetached;
    // Opens `address` in the user's web browser; true when a browser took it (or the
    // desktop's opener did not fail within a few seconds).
    std::function<bool(const QUrl& address)> openUrl;
    // Ends the program at once, saving nothing.
    std::function<void()> endProgram;
    // False in a build for a distribution, whose package manager updates the program:
    // the check then only says so.
    bool handOver = true;
};

// The real services: QProcess::startDetached, the desktop's opener, an immediate
// process exit; the hand-over as the build was configured.
UpdateServices SystemUpdateServices();

// Asks whether a newer version exists by handing over to the updater "vellup" in the
// program folder, which ends this program; without an updater, shows the
// version-history page and lets the user decide whether to go on. Needs a program
// folder the user may write to.
void CheckForUpdates(const UpdateServices& services = SystemUpdateServices());
