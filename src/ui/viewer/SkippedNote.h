#pragma once

#include <QLabel>
#include <QPointer>

namespace viewer {

class SkippedListDialog;

// The viewer's one-line note that the search behind the results could not read
// everything ("12 files could not be read — show"); its link opens the list. Hidden
// when nothing was left out, or when the results are not the window search's own.
class SkippedNote : public QLabel {
    Q_OBJECT

public:
    // `ground`: the fixed colour the note is drawn on.
    SkippedNote(const QColor& ground, QWidget* parent);

    // Shows the note for `resultsFile`, or hides it.
    void ShowFor(const QString& resultsFile);
    // Opens the list (again in front when it is open).
    void ShowList();

private:
    QPointer<SkippedListDialog> m_dialog;
};

} // namespace viewer
