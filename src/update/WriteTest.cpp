#include "WriteTest.h"

#include <QDateTime>
#include <QFile>

bool FolderIsWritable(const QString& folder) {
    QFile test(folder + QStringLiteral("su-test.tmp"));
    // Exclusive creation fails on any existing name, links included, and never writes
    // through one; removing an entry removes the link itself, not what it points to.
    if (!test.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (!test.remove() || !test.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    }
    test.write(QDateTime::currentDateTime().toString(Qt::TextDate).toUtf8() + "\r\n");
    test.close();
    // A failed removal does not matter: the next check removes the file first.
    test.remove();
    return true;
}
