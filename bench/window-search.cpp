// A search as the window program runs it, timed from the click on Search to the
// results viewer painting its list: the real main window, Search command, progress
// window, search run and viewer, on the offscreen platform. Prints the seconds of each
// run, one a line, for bench/compare to set beside `trawlix-search -q`.
//
// usage: window-search [-c] [-s] [-r] [--runs N] TERMS FOLDER DATA
//   -c case-sensitive, -s show found text, -r subfolders; TERMS is a terms file read as
//   the terms box would hold it, DATA an empty folder where the results file goes.
#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "trawlix/SearchCommand.h"
#include "ui/main/frmMain.h"
#include "ui/search/SearchRun.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

struct Request {
    bool caseSensitive = false;
    bool showFoundText = false;
    bool subFolders = false;
    int runs = 1;
    QString terms;
    QString folder;
    QString data;
};

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "window-search: %s\n", why);
    std::exit(2);
}

Request Parse(const QStringList& args) {
    Request request;
    QStringList paths;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("-c"))
            request.caseSensitive = true;
        else if (a == QLatin1String("-s"))
            request.showFoundText = true;
        else if (a == QLatin1String("-r"))
            request.subFolders = true;
        else if (a == QLatin1String("--runs") && i + 1 < args.size())
            request.runs = args[++i].toInt();
        else
            paths.append(a);
    }
    if (paths.size() != 3 || request.runs < 1) Fail("usage: window-search [-c] [-s] [-r] [--runs N] TERMS FOLDER DATA");
    // Made absolute, as the program's own folders always are: with a relative data
    // folder the run never reached the results viewer.
    request.terms = QFileInfo(paths[0]).absoluteFilePath();
    request.folder = QFileInfo(paths[1]).absoluteFilePath() + QLatin1Char('/');
    request.data = QFileInfo(paths[2]).absoluteFilePath() + QLatin1Char('/');
    return request;
}

template <class Control>
Control* Named(const QObject* window, const char* name) {
    auto* control = window->findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) Fail(name);
    return control;
}

QWidget* OpenViewer() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmDisplay") && window->isVisible()) return window;
    return nullptr;
}

// Ends the wait when the viewer's list has painted.
class ListPainted : public QObject {
public:
    explicit ListPainted(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

// One search from the click to the painted list, in seconds.
double TimedSearch(frmMain& window, SearchRun& run) {
    QEventLoop loop;
    ListPainted painted(loop);
    QObject::connect(&run, &SearchRun::finished, &loop, [&] {
        QWidget* viewer = OpenViewer();
        if (viewer == nullptr) Fail("the search ended without the results viewer (nothing found?)");
        Named<QAbstractItemView>(viewer, "List1")->viewport()->installEventFilter(&painted);
    });
    QElapsedTimer clock;
    clock.start();
    Named<QPushButton>(&window, "btnSearch")->click();
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(&run, &SearchRun::finished, &loop, nullptr);
    delete OpenViewer();
    window.show();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen unless a display is asked for, where a run can be watched.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Request request = Parse(QApplication::arguments());

    // Nothing of the user's: the settings, history and results all go to DATA.
    qputenv("HOME", QFile::encodeName(request.data));
    qputenv("XDG_DATA_HOME", QFile::encodeName(request.data));
    QFile terms(request.terms);
    if (!terms.open(QIODevice::ReadOnly)) Fail("cannot read the terms file");
    // The program's own folder, for the progress window's pictures and sound (which
    // costs nothing where there is no sound device, as on the bench machines).
    globals.gblAppPath = QApplication::applicationDirPath() + QLatin1Char('/');
    globals.gblDataPath = request.data;
    ViewResults(request.data + QStringLiteral("found.txt"));
    globals.gblIniFile = request.data + QStringLiteral("trawlix.ini");
    globals.gblFoldersFile = request.data + QStringLiteral("folders.dat");
    globals.gblDirectory = request.folder;
    globals.gblFilePattern = QStringLiteral("*.*");

    frmMain window;
    SearchRun* run = AddSearchCommand(&window);
    window.Load();
    Named<QPlainTextEdit>(&window, "txtSearchTerms")->setPlainText(QString::fromUtf8(terms.readAll()));
    Named<QCheckBox>(&window, "chkSearchSubFolders")->setChecked(request.subFolders);
    Named<QCheckBox>(&window, "chkCaseSensitive")->setChecked(request.caseSensitive);
    Named<QCheckBox>(&window, "chkShowFoundText")->setChecked(request.showFoundText);

    for (int i = 0; i < request.runs; ++i) std::printf("%.4f\n", TimedSearch(window, *run));
    return 0;
}
