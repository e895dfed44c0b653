#include "SearchTestSupport.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

SearchSandbox::SearchSandbox() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    QDir(dir_.path()).mkpath(QStringLiteral("data"));
    QDir(dir_.path()).mkpath(QStringLiteral("tree"));
    qputenv("HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("home/.local/share"))));
    globals.gblSharePath = QStringLiteral(TRAWLIX_DATA_DIR);
    // The trailing slash matters: DataPath and the line below append a file name with nothing in
    // between.
    globals.gblDataPath = dir_.filePath(QStringLiteral("data")) + QLatin1Char('/');
    ViewResults(globals.gblDataPath + QStringLiteral("found.txt"));
}

QString SearchSandbox::Tree(const QString& relative) const {
    const QString tree = dir_.filePath(QStringLiteral("tree")) + QLatin1Char('/');
    return relative.isEmpty() ? tree : tree + relative;
}

QString SearchSandbox::DataPath(const QString& name) const {
    return globals.gblDataPath + name;
}

void SearchSandbox::Write(const QString& relative, const QByteArray& bytes) const {
    const QString path = relative.startsWith(QLatin1Char('/')) ? relative : Tree(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
}

// The path must be a relative one: Write takes an absolute path as it stands, but the resize goes
// through Tree.
void SearchSandbox::WriteSparse(const QString& relative, qint64 size) const {
    Write(relative, QByteArray());
    if (!QFile::resize(Tree(relative), size)) throw std::runtime_error("cannot size a test file");
}

void SearchSandbox::MakeEmptyFolders(int count) {
    MakeFolders(count, 0);
}

void SearchSandbox::MakeFolders(int count, int filesEach) {
    const QString memory = QStringLiteral("/dev/shm");
    const QString base = QFileInfo(memory).isWritable() ? memory : QDir::tempPath();
    folders_ = std::make_unique<QTemporaryDir>(base + QStringLiteral("/trawlix-folders-XXXXXX"));
    if (!folders_->isValid()) throw std::runtime_error("no temporary folder for the folders");
    // The link takes the place of the tree folder. rmdir removes only an empty folder, so this has
    // to run before a test writes into the tree, or the link fails and throws.
    QDir().rmdir(Tree());
    if (!QFile::link(folders_->path(), dir_.filePath(QStringLiteral("tree"))))
        throw std::runtime_error("cannot link the search folder");
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("d%1").arg(i, 5, 10, QLatin1Char('0'));
        if (!QDir().mkdir(Tree(folder))) throw std::runtime_error("cannot make a test folder");
        for (int f = 0; f < filesEach; ++f) Write(folder + QStringLiteral("/f%1.txt").arg(f), "haystack\r\n");
    }
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

MessageBoxScript::MessageBoxScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

MessageBoxScript::MessageBoxScript(QList<QMessageBox::StandardButton> answers) : MessageBoxScript() {
    answers_ = std::move(answers);
}

void MessageBoxScript::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no answer queued the box stays open, and a later tick answers it once Queue has been
    // called.
    if (box == nullptr || answers_.isEmpty() || !box->isVisible()) return;
    seen_.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    const QMessageBox::StandardButton answer = answers_.takeFirst();
    // A box without the wanted button is rejected, so the test goes on to its checks instead of
    // waiting on the box.
    if (QAbstractButton* button = box->button(answer))
        button->click();
    else
        box->reject();
}

FakeMainWindow::FakeMainWindow() {
    window.resize(400, 300);
    window.show();
}

SearchHost FakeMainWindow::Host() {
    SearchHost host;
    host.window = &window;
    // Reads the field when called, so a test can still change the options after handing out the
    // host.
    host.readInput = [this] { return input; };
    host.refreshFileList = [this] {
        ++refreshes;
        return folder;
    };
    host.viewLastSearchResults = [this](bool beside) {
        ++views;
        visibleAtView = window.isVisible();
        // As the real command does: the viewer stands in for the main window, unless that
        // stays beside it.
        if (!beside) window.hide();
        viewer.show();
    };
    return host;
}
