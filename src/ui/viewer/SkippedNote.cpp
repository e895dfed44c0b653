#include "SkippedNote.h"

#include "SkippedListDialog.h"
#include "SkippedListModel.h"

#include "app/LastSearch.h"
#include "app/WindowLook.h"
#include "engine/GroupedNumbers.h"

namespace viewer {

namespace {

// A link colour that reads on `ground`: dark blue on a light one, light blue on a dark one.
QColor LinkOn(const QColor& ground) {
    return InkOn(ground) == QColor(Qt::black) ? QColor(0x00, 0x3d, 0x99) : QColor(0x8c, 0xc8, 0xff);
}

} // namespace

SkippedNote::SkippedNote(const QColor& ground, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("lblSkipped"));
    SetColour(this, QPalette::WindowText, InkOn(ground));
    SetColour(this, QPalette::Link, LinkOn(ground));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &SkippedNote::ShowList);
    hide();
}

void SkippedNote::ShowFor(const QString& resultsFile) {
    const qint64 count = IsLastSearchResults(resultsFile) ? CountSkippedLines(SkippedListFile()) : 0;
    if (m_dialog) m_dialog->close();
    if (count == 0) {
        hide();
        return;
    }
    const QString number =
        QString::fromStdString(engine::FormatGrouped(int64_t(count), engine::SystemGroupSeparator()));
    setText(number + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
            QStringLiteral(" could not be read \u2014 <a href=\"show\">show</a>"));
    show();
}

void SkippedNote::ShowList() {
    if (!m_dialog) {
        m_dialog = new SkippedListDialog(SkippedListFile(), window());
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

} // namespace viewer
