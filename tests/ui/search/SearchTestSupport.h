#pragma once

#include "ui/search/SearchRun.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

// A private HOME, data folder and search folder for one test, so no test touches the
// user's files or sees another test's results. The program folder is the build's, so
// the windows find their pictures and sounds.
class SearchSandbox {
public:
    SearchSandbox();

    // A path inside the folder that searches read.
    QString Tree(const QString& relative = {}) const;
    QString DataPath(const QString& name) const;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& relative, const QByteArray& bytes) const;
    // A file of `size` bytes that takes no disk: reading it lasts long enough for a test
    // to act while the search is still inside it.
    void WriteSparse(const QString& relative, qint64 size) const;
    // `count` empty folders in the search folder, named d00000 and on.
    void MakeEmptyFolders(int count);
    // The same, each folder holding `filesEach` small files without the term "needle".
    void MakeFolders(int count, int filesEach);

private:
    QTemporaryDir dir_;
    // Where the many folders live: removing thousands of folders from a disk mounted
    // with discard takes minutes, from memory a second.
    std::unique_ptr<QTemporaryDir> folders_;
};

QByteArray ReadBytes(const QString& path);

// What a message box showed before the test answered it.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers the message boxes that open, in order, with the answers queued so far, and
// records each. A box opens while no answer is queued waits for one.
class MessageBoxScript {
public:
    MessageBoxScript();
    explicit MessageBoxScript(QList<QMessageBox::StandardButton> answers);

    void Queue(QMessageBox::StandardButton answer) { answers_.append(answer); }
    const QList<SeenBox>& Seen() const { return seen_; }

private:
    void Poll();

    QTimer timer_;
    QList<QMessageBox::StandardButton> answers_;
    QList<SeenBox> seen_;
};

// The main window as a search run sees it: a plain window, the options a test sets,
// and a record of the commands the run called.
class FakeMainWindow {
public:
    FakeMainWindow();

    SearchHost Host();

    QWidget window;
    // Stands in for the results viewer, a window of the main window's as that is.
    QWidget viewer{&window, Qt::Window};
    SearchInput input;
    SearchFolder folder;
    int refreshes = 0;
    int views = 0;
    // Whether the main window was on screen when the results viewer was asked for.
    bool visibleAtView = false;
};

// How long a test waits for a whole search or a box, in milliseconds.
constexpr int kRunTimeout = 60000;
