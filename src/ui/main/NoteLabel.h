#pragma once

#include <QFont>
#include <QLabel>

// A word-wrapped note that always shows whole inside its own rectangle, whatever room
// the window leaves it: it takes a smaller font down to a floor, and when even that
// does not fit, shows its beginning with "…" and the whole note as a tool tip. The
// first line can leave room at its start for a control lying over the note there.
class NoteLabel : public QLabel {
    Q_OBJECT

public:
    NoteLabel(const QString& note, const QFont& font, QWidget* parent);

    // Keeps the first `pixels` of the first line free.
    void setFirstLineIndent(int pixels);

    // The note as given, however it is shown.
    QString note() const { return note_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();
    QString Indented(const QFont& font, const QString& text) const;
    bool Fits(const QFont& font, const QString& text) const;

    QString note_;
    QFont designFont_;
    int indent_ = 0;
};
