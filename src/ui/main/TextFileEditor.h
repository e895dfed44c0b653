#pragma once

#include <QDialog>

class QPlainTextEdit;

// A small modal plain-text editor for one of the program's own data files (the folder
// history): the user edits the lines and saves or cancels. Line ends are written as
// CR LF; bytes that are not valid UTF-8 are kept as they were.
class TextFileEditor : public QDialog {
    Q_OBJECT

public:
    TextFileEditor(const QString& path, const QString& title, QWidget* parent = nullptr);

    // The text being edited, lines separated by "\n".
    QPlainTextEdit* editor() const { return editor_; }

    // Writes the text to the file; on failure tells the user and stays open.
    void accept() override;

private:
    QString path_;
    QPlainTextEdit* editor_;
};
