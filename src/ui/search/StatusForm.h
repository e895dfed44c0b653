#pragma once

#include <QWidget>

class BarTrack;
class QFrame;
class QLabel;
class QPushButton;

// The progress window of a running search: which folder and file are being read, how
// far the search has got and how many hits it has counted, and the Cancel button. It
// holds no search logic; the run sets its texts and widths and listens to Cancel. A
// new one is made for every run.
class StatusForm : public QWidget {
    Q_OBJECT

public:
    explicit StatusForm(QWidget* parent = nullptr);

    // Plays the opening sound, centres the window on its screen, empties the bar and
    // shows the window at once. Runs again when the search touches a window that the
    // user closed.
    void Load();

    // Every setter below shows the window again (through Load) when the user closed it
    // and the value really changes, as the search brings a closed window back.
    void SetPath(const QString& folder);
    void SetReadingEntry(const QString& text);
    void SetFileCaption(const QString& text);
    void SetTotalComplete(const QString& text);
    void SetTotalFound(const QString& text);
    void SetFoundText(const QString& text);
    void SetLineNbrText(const QString& text);
    // Widths of the filled parts of the two bars, in twips of their 7150-twip tracks.
    void SetFilledWidth(int twips);
    void SetLineNbrWidth(int twips);
    // The line bar, its track and its text, shown only for very long files.
    void SetLineProgressVisible(bool visible);
    void SetFoundTextVisible(bool visible);
    // Which of the two alternating pictures shows: the "found" one or the "searching" one.
    void ShowFoundPicture(bool found);
    void SetCaption(const QString& caption);
    void SetCancelVisible(bool visible);

    // The filled width as last set, in twips, before it is drawn inside its track.
    int FilledWidth() const { return filledTwips_; }
    int LineNbrWidth() const { return lineNbrTwips_; }

signals:
    // The user clicked Cancel (or pressed Esc); the button is already hidden.
    void cancelClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Fixes the outer size, frame included (the frame is known once the window
    // manager has decorated the window), within the screen's free area.
    void KeepOuterSize();
    void Reload(bool changed);

    QWidget* client_; // what the window shows, in a scroll area
    QPushButton* btnCancel_;
    QFrame* Frame2_;
    QLabel* lblPath_;
    QLabel* ReadingEntry_;
    QLabel* lblFile_;
    BarTrack* lblUnfilledStatus_;
    QLabel* lblFilledStatus_;
    QLabel* lblTotalComplete_;
    QLabel* lblFoundText_;
    BarTrack* lblUnfilledLineNbr_;
    QLabel* lblLineNbr_;
    QLabel* lblLineNbrText_;
    QLabel* imgFound_;
    QLabel* imgSearching_;
    QLabel* lblTotalFound_;
    QString pathText_;
    int filledTwips_ = 0;
    int lineNbrTwips_ = 0;
    bool closedByUser_ = false;
};
