#include "TextFileEditor.h"

#include "BoxText.h"

#include "app/FramePlacement.h"
#include "app/LosslessText.h"
#include "platform/AtomicFile.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

TextFileEditor::TextFileEditor(const QString& path, const QString& title, QWidget* parent)
    : QDialog(parent),
      path_(path),
      editor_(new QPlainTextEdit(this)) {
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + title);
    setModal(true);
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No keyboard trap: Tab leaves the box for the buttons.
    editor_->setTabChangesFocus(true);
    editor_->setAccessibleName(title);

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QStringList lines;
        for (const QByteArray& line : SplitLines(file.readAll())) lines.append(DecodeLossless(line));
        editor_->setPlainText(lines.join(QLatin1Char('\n')));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    // Alt+S and, as in any editor, Ctrl+S save. Each button has a letter of its own: an
    // Alt+letter that reaches no button is typed into the history as that letter.
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    save->setText(QStringLiteral("&Save"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, save, &QPushButton::click);
    connect(buttons, &QDialogButtonBox::accepted, this, &TextFileEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TextFileEditor::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    layout->addWidget(buttons);
    resize(560, 400);
    // Centred over its owner as a dialog is, but fitted into the screen's free area,
    // smaller where that is smaller: at twice the scale on a small screen the buttons
    // lay past its edge.
    FramePlacement::Apply(this, [this](const QSize& outer) {
        const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        QRect over(QPoint(), outer);
        if (owner != nullptr && owner->isVisible())
            over = owner->frameGeometry();
        else if (screen() != nullptr)
            over = screen()->availableGeometry();
        return QRect(over.center() - QPoint(outer.width() / 2, outer.height() / 2), outer);
    });
}

void TextFileEditor::accept() {
    QStringList lines = BoxText(editor_).split(QLatin1Char('\n'));
    // A line end at the close of the text yields an empty last piece: "a\nb\n" splits into "a",
    // "b" and "". Dropping it keeps a save from adding a blank line, and makes an empty box an
    // empty file.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QByteArray data;
    for (const QString& line : lines) data += EncodeLossless(line) + "\r\n";
    if (!platform::WriteFileAtomically(path_, data)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The file could not be saved:\n") + path_ +
                                 QStringLiteral("\n\nThe earlier version is unchanged."));
        // Returning before QDialog::accept keeps the dialog and the edits, so the user can try
        // again.
        return;
    }
    QDialog::accept();
}
