/*
 * Turns the counts of the list file into one line of rich text ending in a link, and a click on
 * the link into a SkippedListDialog. ShowFor decides at each call whether the label is visible and
 * closes a dialog left open; ShowList creates the dialog on demand and reuses it while it exists.
 */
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
    // Black ink marks the ground as light and picks the dark blue; otherwise the light blue is
    // fitted to the ground.
    return InkOn(ground) == QColor(Qt::black) ? QColor(0x00, 0x3d, 0x99)
                                              : InkThatReadsOn(QColor(0x8c, 0xc8, 0xff), ground);
}

// "1 file", "1,234 files".
QString Counted(qint64 count, const QString& one, const QString& many) {
    return QString::fromStdString(engine::FormatGrouped(int64_t(count), engine::SystemGroupSeparator())) +
           (count == 1 ? one : many);
}

} // namespace

SkippedNote::SkippedNote(const QColor& ground, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("lblSkipped"));
    SetColour(this, QPalette::WindowText, InkOn(ground));
    SetColour(this, QPalette::Link, LinkOn(ground));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &SkippedNote::ShowList);
    // An explicit hide keeps the label out of sight when its parent is shown, until ShowFor has
    // something to tell.
    hide();
}

void SkippedNote::ShowFor(const QString& resultsFile) {
    const bool own = IsLastSearchResults(resultsFile) && BelongsToLastSearchResults(SkippedListFile());
    const SkippedCounts counts = own ? CountSkipped(SkippedListFile()) : SkippedCounts{};
    // An open dialog holds rows loaded earlier. Closing deletes it and so empties m_dialog, after
    // which ShowList loads the list afresh.
    if (m_dialog) m_dialog->close();
    QStringList parts;
    if (counts.notSearched > 0)
        parts << Counted(counts.notSearched, QStringLiteral(" file"), QStringLiteral(" files")) +
                     QStringLiteral(" could not be read");
    if (counts.searchedAsBytes > 0)
        parts << Counted(counts.searchedAsBytes, QStringLiteral(" document"), QStringLiteral(" documents")) +
                     QStringLiteral(" searched as plain bytes only");
    if (parts.isEmpty()) {
        hide();
        return;
    }
    // With 12 unread and 1 read as bytes: "12 files could not be read; 1 document searched as
    // plain bytes only — show".
    setText(parts.join(QStringLiteral("; ")) + QStringLiteral(" \u2014 <a href=\"show\">show</a>"));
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
