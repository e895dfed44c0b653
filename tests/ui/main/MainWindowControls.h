/*
 * Gives the tests typed access to the main window's controls. Each small function is called like
 * the object name it looks up and goes through Named(), so a test can write txtFileMask(w) without
 * handling null. They are inline because more than one test program's source includes this header.
 */
#pragma once

#include "ui/main/FileList.h"
#include "ui/main/FolderList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

// The main window's controls, found by their object names as any outside tool finds
// them. A missing one ends the test program at once with its name.
template <class Control>
Control* Named(const QObject* window, const char* name) {
    // The search covers children at any depth and matches class as well as name, so a control that
    // kept its name but changed its type also counts as missing.
    auto* control = window->findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) {
        // Written to stderr directly, since abort() ends the process without further cleanup, and
        // a null pointer would only crash later in a less telling place.
        std::fprintf(stderr, "The main window has no %s\n", name);
        std::abort();
    }
    return control;
}

inline QComboBox* Drv_DriveList(const QObject* window) {
    return Named<QComboBox>(window, "Drv_DriveList");
}
inline QComboBox* cmbFolders(const QObject* window) {
    return Named<QComboBox>(window, "cmbFolders");
}
inline FolderList* Dir1(const QObject* window) {
    return Named<FolderList>(window, "Dir1");
}
inline QLabel* lblFiles(const QObject* window) {
    return Named<QLabel>(window, "lblFiles");
}
inline QLineEdit* txtFileMask(const QObject* window) {
    return Named<QLineEdit>(window, "txtFileMask");
}
inline FileList* File1(const QObject* window) {
    return Named<FileList>(window, "File1");
}
inline QPushButton* btnImportTerms(const QObject* window) {
    return Named<QPushButton>(window, "btnImportTerms");
}
inline QPlainTextEdit* txtSearchTerms(const QObject* window) {
    return Named<QPlainTextEdit>(window, "txtSearchTerms");
}
inline QGroupBox* frameOptions(const QObject* window) {
    return Named<QGroupBox>(window, "frameOptions");
}
inline QCheckBox* chkSearchSubFolders(const QObject* window) {
    return Named<QCheckBox>(window, "chkSearchSubFolders");
}
inline QCheckBox* chkCaseSensitive(const QObject* window) {
    return Named<QCheckBox>(window, "chkCaseSensitive");
}
inline QCheckBox* chkShowFoundText(const QObject* window) {
    return Named<QCheckBox>(window, "chkShowFoundText");
}
inline QPushButton* btnSearch(const QObject* window) {
    return Named<QPushButton>(window, "btnSearch");
}
