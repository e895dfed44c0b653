#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QFileDialog;

// A private HOME, data folder, settings file and results file for one test, so no
// test touches the user's files or sees another test's settings.
class ViewerSandbox {
public:
    ViewerSandbox();
    ~ViewerSandbox();

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString DataPath(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// What a message box showed before the test answered it.
struct SeenMessageBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The texts of buttons of the box's own making, left to right.
    QStringList ownButtons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box that opens with `button` (or the button of its own making
// named like it, as "&Abort" for Abort), recording what it showed;
// `then` runs first, while the box is still open. The answer stands only as long as
// the returned record is kept.
[[nodiscard]] std::shared_ptr<SeenMessageBox> AnswerNextMessageBox(QMessageBox::StandardButton button,
                                                                   std::function<void()> then = {});

// Hands the next file dialog that opens to `answer` (which accepts or rejects it), as
// long as the returned token is kept.
[[nodiscard]] std::shared_ptr<void> AnswerNextFileDialog(std::function<void(QFileDialog*)> answer);

// Chooses `path` in an open file dialog as a user would; cancels it when `path` is empty.
void ChooseFile(QFileDialog* dialog, const QString& path);

// Chooses `path` in the next file dialog; cancels it when `path` is empty.
[[nodiscard]] std::shared_ptr<void> ChooseInNextFileDialog(const QString& path);
