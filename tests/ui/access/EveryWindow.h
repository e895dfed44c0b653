#pragma once

#include "app/Globals.h"
#include "ui/auxiliary/HelpWindow.h"
#include "ui/auxiliary/QuickStart.h"
#include "ui/auxiliary/frmAbout.h"
#include "ui/main/TextFileEditor.h"
#include "ui/search/StatusForm.h"
#include "ui/viewer/SkippedListDialog.h"
#include "ui/viewer/frmDisplay.h"
#include "ui/viewer/frmTerms.h"

#include <QAccessible>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

// Makes one window of the program, owned by the caller unless it is the main window
// handed in.
using WindowMaker = std::function<QWidget*(QWidget* mainWindow)>;

struct ProgramWindow {
    const char* name;
    WindowMaker make;
    QAccessible::Role role; // what a screen reader is told the window is
};

// Makes the window `make` stands for over `main` and shows it; `owned` keeps it unless
// it is `main` itself. Null when none was made.
inline QWidget* ShowWindow(const WindowMaker& make, QWidget* main, std::unique_ptr<QWidget>* owned) {
    QWidget* window = make(main);
    if (window == nullptr) return nullptr;
    if (window != main) owned->reset(window);
    window->show();
    return window;
}

// Every window and dialog of the program, made over a test folder's files.
inline QList<ProgramWindow> EveryWindow() {
    return {
        {"main window", [](QWidget* main) { return main; }, QAccessible::Window},
        {"progress window", [](QWidget*) { return new StatusForm; }, QAccessible::Window},
        {"viewer", [](QWidget* main) { return new viewer::frmDisplay(main); }, QAccessible::Window},
        {"Terms view", [](QWidget* main) { return new viewer::frmTerms(main); }, QAccessible::Window},
        {"skipped list",
         [](QWidget* main) {
             return new viewer::SkippedListDialog(globals.gblDataPath + QStringLiteral("skipped.txt"), main);
         },
         QAccessible::Dialog},
        {"help window", [](QWidget* main) { return HelpWindow::ShowContext(main, globals.gblHelpFile, 1); },
         QAccessible::Window},
        {"Quick Start", [](QWidget* main) { return new QuickStart(main); }, QAccessible::Dialog},
        {"about box", [](QWidget* main) { return new frmAbout(main); }, QAccessible::Dialog},
        {"history editor",
         [](QWidget* main) {
             return new TextFileEditor(globals.gblDataPath + QStringLiteral("folders.dat"),
                                       QStringLiteral("Edit Folder History"), main);
         },
         QAccessible::Dialog},
    };
}
