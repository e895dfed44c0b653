#include "TextEditors.h"

#include <QStandardPaths>

namespace platform {

QString DefaultTextEditor() {
    for (const char* editor :
         {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad", "leafpad"}) {
        const QString name = QString::fromLatin1(editor);
        if (!QStandardPaths::findExecutable(name).isEmpty()) return name;
    }
    return QStringLiteral("xdg-open");
}

} // namespace platform
