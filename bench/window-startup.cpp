// The main window's start with a hostile terms.txt, timed from the window's creation to
// its first paint: the real frmMain on the offscreen platform, the terms box filled as
// at every start. Prints the seconds of each case, beside the seconds the same start
// takes with an empty terms file, so that only their ratio is read.
//
// usage: window-startup [--runs N] DATA
//   DATA an empty folder that stands for the data folder.
#include "app/Globals.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

bool WriteTerms(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double StartSeconds(const QString& data) {
    QElapsedTimer clock;
    clock.start();
    frmMain window;
    window.Load();
    if (!QTest::qWaitForWindowExposed(&window)) return -1;
    QApplication::processEvents();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    int runs = 1;
    QString data;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else
            data = args[i];
    }
    if (data.isEmpty()) {
        std::fprintf(stderr, "usage: window-startup [--runs N] DATA\n");
        return 2;
    }
    globals.gblDataPath = data + QLatin1Char('/');
    globals.gblIniFile = globals.gblDataPath + QStringLiteral("trawlix.ini");
    globals.gblFoldersFile = globals.gblDataPath + QStringLiteral("folders.dat");
    globals.gblDirectory = data + QLatin1Char('/');
    globals.gblFilePattern = QStringLiteral("*.*");

    QByteArray manyTerms;
    for (int i = 0; i < 1000000; ++i) manyTerms += "term" + QByteArray::number(i) + "\r\n";
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty terms.txt", QByteArray()},
        {"one 10 MB line", QByteArray(10 << 20, 'x') + "\r\n"},
        {"1,000,000 terms", manyTerms},
    };
    for (const auto& [name, bytes] : cases) {
        if (!WriteTerms(globals.gblDataPath + QStringLiteral("terms.txt"), bytes)) return 2;
        for (int run = 0; run < runs; ++run) std::printf("%-18s %.3f s\n", name, StartSeconds(data));
    }
    return 0;
}
