#pragma once

#include <QString>

#include <functional>

class QLocalServer;
class QObject;
class QWidget;

// Asks the user whether to run another instance beside the running one; true for Yes.
using RunAnotherQuestion = std::function<bool()>;

// The question as the user sees it: "ALREADY RUNNING", Yes or No.
bool AskRunAnotherInstance();

// Settles a start while another instance may run. Returns true when start-up goes on:
// no instance runs, or the user chose to run another. Otherwise the running instance
// has been asked to show its main window and this process must end at once.
bool SettleSecondInstance(const QString& socketPath, const RunAnotherQuestion& askRunAnother);

// Makes this the instance later starts hand over to: on their request the window that
// `mainWindow` returns at that moment (if any) comes back normal, raised and active.
QLocalServer* AcceptHandOvers(const QString& socketPath, QObject* parent, std::function<QWidget*()> mainWindow);

// Shows a window normal (not minimised or maximised), raised and active.
void BringToFront(QWidget* window);
