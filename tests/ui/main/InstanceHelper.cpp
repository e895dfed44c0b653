// Plays a second start of the program for the hand-over test: settles against the
// instance listening on the socket given as the first argument, answering the
// "already running" question with the second argument ("yes" or "no").
// Exit status: 0 when it handed over and would end, 1 when start-up would go on.

#include "app/Globals.h"
#include "app/InstanceHandOver.h"
#include "app/Startup.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) return 2;
    SetProgramIdentity();
    const bool runAnother = arguments[2] == QStringLiteral("yes");
    return SettleSecondInstance(arguments[1], [runAnother] { return runAnother; }) ? 1 : 0;
}
