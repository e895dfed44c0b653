/*
 * Picks the first editor in a fixed table that is found on PATH, falling back to the desktop
 * opener. Both public functions repeat the search on each call, so an editor installed meanwhile
 * is noticed.
 */
#include "TextEditors.h"

#include <QStandardPaths>

namespace platform {
namespace {

struct TextEditor {
    const char* program;
    const char* openWith;
};

// In order of preference; an editor without a line option just gets the file.
constexpr TextEditor kEditors[] = {
    {"gnome-text-editor", "gnome-text-editor +%l %f"},
    {"gedit", "gedit +%l %f"},
    {"kate", "kate -l %l %f"},
    {"kwrite", "kwrite -l %l %f"},
    {"mousepad", "mousepad --line %l %f"},
    {"pluma", "pluma +%l %f"},
    {"xed", "xed"},
    {"featherpad", "featherpad"},
    {"leafpad", "leafpad"},
    {"code", "code -g %f:%l"},
};

constexpr TextEditor kDesktopOpener = {"xdg-open", "xdg-open"};

const TextEditor& InstalledEditor() {
    for (const TextEditor& editor : kEditors) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(editor.program)).isEmpty()) return editor;
    }
    return kDesktopOpener;
}

} // namespace

QString DefaultTextEditor() {
    return QString::fromLatin1(InstalledEditor().program);
}

QString DefaultOpenWithText() {
    return QString::fromLatin1(InstalledEditor().openWith);
}

} // namespace platform
